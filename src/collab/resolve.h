#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Runs a waiting merge, or a review's preview, again with the user's answers: an object of texts that only the engine
/// understands. Answers as `get_changes` or `review_open` does.
Result<json::Value> resolve(Collab& collab, std::string_view project_id, std::string_view merge_id,
                            const json::Value& choices);

}  // namespace tessolar::collab
