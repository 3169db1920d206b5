#pragma once

#include "base/result.h"
#include "collab/collab.h"
#include "service/client.h"

/// Sends queued drafts to the service. The caller holds the project's lock.
namespace tessolar::collab {

/// Uploads the queue, oldest draft first. After a passing failure the draft stays queued. A draft that can never be
/// sent, because the service refuses it or its own files are gone or damaged, is dropped and stops the queue: its
/// sentence is then the result until the next save is queued.
Result<> upload_drafts(Collab& collab, service::ApiClient& client, const Path& folder);

/// Makes the user's newest save the project's last uploaded draft. Every flow that changes a project starts with it,
/// and reads the state again afterwards.
Result<> flush_drafts(Collab& collab, service::ApiClient& client, const Path& folder);

}  // namespace tessolar::collab
