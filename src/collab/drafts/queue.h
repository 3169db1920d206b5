#pragma once

#include <functional>

#include "base/result.h"
#include "collab/records.h"

/// The drafts of a project that wait to be uploaded. Whoever changes the queue holds the project's lock.
namespace tessolar::collab {

/// For showing and scheduling: a queue that is missing, unreadable or damaged reads as empty.
[[nodiscard]] Queue read_queue(const Path& folder);

/// For acting on: as `read_queue`, but a queue that exists and cannot be read just now is a failure.
Result<Queue> load_queue(const Path& folder);

/// The only way to change the queue. Fails when it cannot be read, so that waiting drafts are never overwritten, and
/// sets a damaged file aside before replacing it.
Result<> change_queue(const Path& folder, const std::function<void(Queue&)>& change);

/// Appends a draft, which also lifts the stop that a refused draft left.
Result<> enqueue_draft(const Path& folder, Item item);

}  // namespace tessolar::collab
