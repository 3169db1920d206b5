#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/merge/pending.h"
#include "json/value.h"
#include "service/client.h"

/// The end of getting changes. The caller holds the project's lock.
namespace tessolar::collab {

/// What getting changes answers when Live saved the set while the changes were coming in.
inline constexpr char saved_while_getting_changes[] =
    "Live saved your set while Tessolar was getting changes. Get changes again.";

/// Has the engine merge the three sets. Applies the result, or answers the choices that are still open.
Result<json::Value> merge_step(Collab& collab, service::ApiClient& client, const PendingMerge& merge,
                               const std::optional<Path>& choices_file);

/// Makes `merged_set` the project's set and the plan's head its base, in a way that `undo_merge` can take back, and
/// opens it in Live. Refuses when the set or its base has changed since the plan was made.
Result<json::Value> apply_merge(Collab& collab, service::ApiClient& client, const PendingMerge& merge,
                                const Path& merged_set, const std::vector<std::string>& lines);

/// The answer of getting changes that has brought version `number` into the set `set_name`.
[[nodiscard]] json::Value changes_taken(const std::vector<std::string>& lines, std::int64_t number,
                                        std::string_view set_name);

}  // namespace tessolar::collab
