#pragma once

// Everybody in a room works on the same set, so whoever joins with another one has to switch to the room's version.

#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "service/answers.h"

namespace tessolar::live {

/// A version in main; fails for any other kind. Its `number` is there.
Result<service::VersionDetail> fetch_version_detail(service::ApiClient& client, std::string_view project_id,
                                                    std::string_view version_id);

/// Copies the set to a free name beside it, where the user will find it, and answers that name.
Result<std::string> keep_my_copy(const Path& set, WallTime now);

/// Makes a version the project's set and base, has Live load it, and answers the set's path. The set and the files that
/// it replaces are kept first. The caller holds the project's lock.
Result<Path> switch_to_version_for_live(collab::Collab& collab, service::ApiClient& client, std::string_view project_id,
                                        const Path& folder, std::string_view version_id);

}  // namespace tessolar::live
