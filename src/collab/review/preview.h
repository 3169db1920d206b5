#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/drafts/save_notes.h"
#include "collab/merge/pending.h"
#include "json/value.h"

/// The set in which a review is heard. It lies in the project folder, to find the project's files, and is named after
/// the review's author, so reviews by one author take turns in it. A review owns the file while its folder holds a
/// record of the plan that the file was built from; a review that does not own it may still note when it was last
/// untouched. The caller holds the project's lock.
namespace tessolar::collab {

[[nodiscard]] std::string review_copy_name(const State& state, std::string_view author);

/// Merges the review's draft into main's set and opens the result in Live, or answers the choices that are still open.
Result<json::Value> build_review_preview(Collab& collab, std::string_view project_id, const PendingMerge& review,
                                         const std::optional<Path>& choices_file);

/// Keeps a copy of the review's preview when the listener has saved into it since it was built. Called before the
/// preview is written again or removed.
Result<> keep_saved_preview(Collab& collab, const PendingMerge& review);

/// Keeps a copy of a preview that no review on this computer names. Called before a review takes the file over.
Result<> keep_unclaimed_preview(Collab& collab, const Path& folder, const Path& preview);

/// Notes the preview's mark as one at which it holds nothing that the listener saved, for a review that does not own
/// it. Called once whatever the listener saved has been kept.
Result<> note_untouched_preview(const PendingMerge& review);

/// The review with its preview in place. Fails unless the preview was built from the plan that the review has now.
Result<PendingMerge> read_heard_review(const Path& folder, std::string_view review_id);

Result<Path> preview_set(const PendingMerge& review);

/// Removes the review's folder, and its preview unless that may be another review's. The preview goes among the kept
/// copies when the listener has saved into it: since `packed`, its mark when it was packed to be accepted, as such a
/// save is in no version; or, without `packed`, since it was built. A preview that cannot be moved stays, and so does
/// the review.
Result<> end_review(Collab& collab, const Path& folder, std::string_view review_id,
                    const std::optional<SaveMark>& packed);

}  // namespace tessolar::collab
