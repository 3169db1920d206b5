#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Packs a copy of the set into a new project folder, shares it as a new project's first version and opens it in
/// Live. The chosen set is only read. Unless `confirm` is set, a set with missing files creates nothing and answers
/// the list of them. A failure leaves no folder behind.
Result<json::Value> create_project(Collab& collab, const Path& set, std::string_view name, bool confirm);

}  // namespace tessolar::collab
