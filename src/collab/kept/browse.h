#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

/// The kept copies as the user meets them.
namespace tessolar::collab {

/// The newest copies and the number of older ones. Empty for a project that is not here.
[[nodiscard]] json::Value kept_list(Collab& collab, std::string_view project_id);

/// Makes a new set of a kept copy and hands it to Live. The project's own set stays as it is.
Result<json::Value> kept_open(Collab& collab, std::string_view project_id, std::string_view id);

}  // namespace tessolar::collab
