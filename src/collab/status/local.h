#pragma once

#include <string_view>

#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// What this computer knows about a project, for its page; null when the project is not here. Only reads files, and
/// takes no project lock.
[[nodiscard]] json::Value local_status(Collab& collab, std::string_view project_id);

}  // namespace tessolar::collab
