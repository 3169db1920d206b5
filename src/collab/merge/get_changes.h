#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Brings the project's newest version into this copy and opens the result in Live: a listener's set is replaced, a
/// member's is merged with it. A merge that needs answers changes no set and waits for `resolve`.
Result<json::Value> get_changes(Collab& collab, std::string_view project_id);

}  // namespace tessolar::collab
