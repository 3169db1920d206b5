#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Goes back to the set, base and state from before the newest merge that is not undone yet. A set that this
/// overwrites is kept as a copy. Works without the service.
Result<json::Value> undo_merge(Collab& collab, std::string_view project_id);

/// How a merge that puts its set in place of the user's names itself to the link.
std::string merge_writer(std::string_view merge_id);

/// For when Live has saved the set that it still had open over the one that a merge put in place, before loading
/// the merged one. The set then holds the user's own work on the base from before that merge, so the merge is
/// forgotten as an undo would forget it, and the set is left as it is. The caller holds the project lock. Anything
/// else that `writer` may name is left alone.
Result<> forget_merge_written_over(const Path& folder, std::string_view writer);

}  // namespace tessolar::collab
