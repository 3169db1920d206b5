#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "service/answers.h"
#include "service/client.h"

/// Finding versions on the service, and fetching their sets.
namespace tessolar::collab {

/// The newest version in main, for a flow that cannot do without one.
Result<service::Head> require_head(const service::ProjectStatus& status);

/// The newest version that both `a` and `b` descend from.
Result<std::string> get_merge_base(service::ApiClient& client, std::string_view project_id, std::string_view a,
                                   std::string_view b);

Result<> download_set(Collab& collab, const service::DownloadSet& set, const Path& target);
Result<> download_set(Collab& collab, const service::Download& version, const Path& target);

/// The same for a version of which nothing else is needed.
Result<> download_set(Collab& collab, service::ApiClient& client, std::string_view project_id,
                      std::string_view version_id, const Path& target);

/// Stores a version's manifest exactly as the service has it.
Result<> download_manifest(service::ApiClient& client, std::string_view project_id, std::string_view version_id,
                           const Path& target);

}  // namespace tessolar::collab
