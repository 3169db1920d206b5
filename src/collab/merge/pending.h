#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/project/layout.h"
#include "collab/records.h"
#include "engine/merge.h"
#include "json/value.h"

/// What getting changes and previewing a review have in common.
namespace tessolar::collab {

inline constexpr std::string_view get_changes_plan = "get_changes";
inline constexpr std::string_view review_plan = "review";

/// A merge whose three sets and plan lie ready in a folder of its own.
struct PendingMerge {
    /// The project folder.
    Path folder;
    /// Names the merge's folder. For a preview it is the review's identifier.
    std::string id;
    Plan plan;

    [[nodiscard]] layout::MergeDir dir() const { return layout::merge_dir_path(folder, id); }
};

/// Fails unless a whole plan lies in the folder of that name, which has passed `check_id`.
Result<PendingMerge> read_pending_merge(const Path& folder, std::string_view id);

/// The answer that asks the user to choose.
[[nodiscard]] json::Value choices_needed(const PendingMerge& merge, const engine::NeedsChoice& outcome);

/// Tells the user why the engine gave neither a set nor choices.
[[nodiscard]] std::string merge_error_text(const engine::Merge& outcome);

}  // namespace tessolar::collab
