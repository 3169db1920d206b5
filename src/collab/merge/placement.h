#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/project/list.h"

/// Where a set goes that takes the place of the project's own.
namespace tessolar::collab {

/// "Song (v12).als" of "Song.als" or "Song (v11).als". `name` may be the service's; the result is safe to write.
[[nodiscard]] std::string version_copy_name(std::string_view name, std::int64_t number);

/// `name`, or the first of "name (2).als", "name (3).als", ... that the folder does not hold.
[[nodiscard]] std::string unique_copy_name(const Path& folder, std::string_view name);

/// Is told where the set is about to go, by the state that will name it, and may stop it from going there.
using BeforePlacing = std::function<Result<>(const State&)>;

/// Copies `source` over the project's set if the user wants that and it can be done, else beside it under a name
/// with the version's number. Either way the set is kept as the copy `kept_id`, with `why`: when it is replaced,
/// exactly as it was replaced. Answers the state that names the result, for the caller to write.
Result<State> place_set(Collab& collab, const Project& project, const Path& source, std::int64_t number,
                        std::string_view kept_id, std::string_view why, const BeforePlacing& before_placing = {});

}  // namespace tessolar::collab
