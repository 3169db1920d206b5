#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Goes back to the set, base and state from before the newest merge that is not undone yet. A set that this
/// overwrites is kept as a copy. Works without the service.
Result<json::Value> undo_merge(Collab& collab, std::string_view project_id);

}  // namespace tessolar::collab
