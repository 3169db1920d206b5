#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

/// Bringing a project's set onto this computer and into Live.
namespace tessolar::collab {

/// Opens the project's set, first downloading the newest version into a new folder when the set is not here. A
/// download that meets a blocker, or warnings without `confirm`, writes nothing and answers them.
Result<json::Value> open_project(Collab& collab, std::string_view project_id, bool confirm);

/// Opens a version of main as a separate copy, which is no project and is reused the next time.
Result<json::Value> open_version(Collab& collab, std::string_view project_id, std::string_view version_id);

/// Opens the set of a project that is on this computer.
Result<json::Value> open_my_set(Collab& collab, std::string_view project_id);

}  // namespace tessolar::collab
