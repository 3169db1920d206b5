#include "collab/review/preview.h"

#include <algorithm>
#include <vector>

#include "collab/drafts/save_notes.h"
#include "collab/kept/copies.h"
#include "collab/project/folders.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/transfer/hash_cache.h"
#include "engine/commands.h"
#include "os/file_mark.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

bool owns_preview(const PendingMerge& review) {
    const auto built_from = read_record<Plan>(review.dir().preview_plan());
    return built_from && *built_from == review.plan;
}

/// Every review on this computer whose plan names this preview.
Result<std::vector<PendingMerge>> reviews_using(const Path& folder, const Path& preview) {
    const auto merges = layout::merges_dir(folder);
    const auto entries = os::list_folder(merges);
    if (!entries) return fail(unreadable(merges, entries.error()));

    std::vector<PendingMerge> reviews;
    for (const auto& entry : *entries) {
        auto review = read_pending_merge(folder, entry.name);
        if (!review) continue;
        if (const auto its = preview_set(*review); its && same_path(*its, preview))
            reviews.push_back(*std::move(review));
    }
    return reviews;
}

/// Notes the preview's mark, so that a later save into it shows. A file from before 1970 has none, and then counts as
/// changed.
Result<> note_untouched_mark(const PendingMerge& review, const std::optional<os::FileMark>& mark) {
    if (!mark) return {};
    return write_record(review.dir().preview_untouched(),
                        Untouched{.size = mark->size, .modified_ns = mark->modified_ns});
}

/// The same for the preview as it is now.
Result<> note_untouched(const PendingMerge& review, const Path& preview) {
    const auto info = os::file_info(preview);
    if (!info) return fail(unreadable(preview, info.error()));
    return note_untouched_mark(review, os::file_mark(*info));
}

/// The record of what the preview was built from. The preview is noted as untouched only while it holds what was
/// written, `written_sha256`: Live may have saved into it since, and that save counts as the listener's.
Result<> record_preview(const PendingMerge& review, const Path& preview, std::string_view written_sha256) {
    TRY(write_record(review.dir().preview_plan(), review.plan));
    const auto mark = os::file_mark(preview);
    const auto held = sha256_file(preview);
    if (!held || held->sha256 != written_sha256 || !os::still_as_marked(preview, mark)) return {};
    return note_untouched_mark(review, mark);
}

/// The listener may have changed the preview in Live and saved it since it was last noted as untouched. Without that
/// note, as in a review begun by an earlier version, it counts as changed, which keeps one copy too many at worst.
bool changed_since_built(const PendingMerge& review, const Path& file) {
    const auto untouched = read_hint<Untouched>(review.dir().preview_untouched());
    if (!untouched) return true;
    return !os::still_as_marked(file, os::FileMark{.size = untouched->size, .modified_ns = untouched->modified_ns});
}

bool was_saved_since_built(const PendingMerge& review) {
    const auto preview = preview_set(review);
    return preview && changed_since_built(review, *preview);
}

/// Before the file is written again, nobody may be left believing that it is theirs. Each review still notes the
/// preview's time, since Live keeps it open and a save into it may come before the file is built again.
Result<> disown_preview(const Path& folder, const Path& preview) {
    TRY_ASSIGN(const auto reviews, reviews_using(folder, preview));
    for (const auto& review : reviews) {
        const auto record = review.dir().preview_plan();
        if (const auto removed = os::remove_file(record); !removed && !removed.error().missing()) {
            return fail(unwritable(record, removed.error()));
        }
        TRY(note_untouched_preview(review));
    }
    return {};
}

/// What the listener saved into a preview is kept among the copies from before a merge: a merge made the file.
Result<> keep_preview(Collab& collab, const Path& folder, const Path& preview) {
    TRY(keep_copy(collab, folder, preview, kept_for::merge));
    return {};
}

/// In one step, so that whatever the listener saved into it up to that moment goes with it. Afterwards the copy goes
/// again if it holds nothing of theirs: nothing since `packed`, the preview's mark when it was accepted, or else
/// nothing since it was built.
Result<> take_out_preview(Collab& collab, const PendingMerge& review, const Path& preview,
                          const std::optional<SaveMark>& packed) {
    const auto stamp = next_stamp(collab, review.folder);
    const auto kept = kept_set_file(review.folder, stamp);
    TRY(os::ensure_parent_folder(kept));
    if (const auto moved = os::rename_path(preview, kept); !moved) {
        if (moved.error().missing()) return {};
        return fail(unwritable(preview, moved.error()));
    }
    const bool saved = packed ? !os::still_as_marked(kept, packed) : changed_since_built(review, kept);
    if (saved) {
        write_kept_note(review.folder, stamp, kept_for::merge, to_text(preview.filename()));
    } else {
        remove_kept_copy(review.folder, stamp);
    }
    return {};
}

}  // namespace

Result<> keep_saved_preview(Collab& collab, const PendingMerge& review) {
    if (!was_saved_since_built(review)) return {};
    TRY_ASSIGN(const auto preview, preview_set(review));
    return keep_preview(collab, review.folder, preview);
}

Result<> keep_unclaimed_preview(Collab& collab, const Path& folder, const Path& preview) {
    // Left by a hearing that failed or was cut short: nothing tells whether the listener has saved into it since.
    if (os::exists(layout::merges_dir(folder))) {
        TRY_ASSIGN(const auto users, reviews_using(folder, preview));
        if (!users.empty()) return {};
    }
    return keep_preview(collab, folder, preview);
}

Result<> note_untouched_preview(const PendingMerge& review) {
    TRY_ASSIGN(const auto preview, preview_set(review));
    if (!os::exists(preview)) return {};
    return note_untouched(review, preview);
}

std::string review_copy_name(const State& state, std::string_view author) {
    return formatted("{} (review - {}).als", folder_name_for(set_stem(main_set_name(state))), folder_name_for(author));
}

Result<Path> preview_set(const PendingMerge& review) {
    if (!review.plan.preview) return fail("The review preview is missing.");
    return join_rel(review.folder, *review.plan.preview);
}

namespace {

/// The listener may save the preview up to the moment that the new one takes its place, so the two are swapped and
/// what was swapped out is kept, unless it is the preview as built, untouched since `built`.
Result<> put_preview_in_place(Collab& collab, const Path& folder, const Path& preview, const Path& rebuilt, bool saved,
                              const std::optional<SaveMark>& built) {
    const auto stamp = next_stamp(collab, folder);
    TRY_ASSIGN(const bool replaced, replace_set_keeping(folder, stamp, preview, rebuilt, kept_for::merge));
    if (replaced && !saved && built && os::still_as_marked(kept_set_file(folder, stamp), built)) {
        remove_kept_copy(folder, stamp);
    }
    return {};
}

}  // namespace

Result<json::Value> build_review_preview(Collab& collab, std::string_view project_id, const PendingMerge& review,
                                         const std::optional<Path>& choices_file) {
    TRY_ASSIGN(const auto preview, preview_set(review));
    // At most one review owns the file, and it may be another one by the same author.
    TRY_ASSIGN(const auto users, reviews_using(review.folder, preview));
    const bool saved = std::ranges::any_of(users, was_saved_since_built);
    const auto built = os::file_mark(preview);
    TRY(disown_preview(review.folder, preview));

    const auto dir = review.dir();
    const auto& author = review.plan.their_name;
    const engine::Sides sides{.base = dir.base_set(), .mine = dir.head_set(), .theirs = dir.draft_set()};
    TRY_ASSIGN(const auto outcome, engine_merge(collab.engine, sides, dir.merged_set(), author, choices_file));

    if (const auto* const open = std::get_if<engine::NeedsChoice>(&outcome)) return choices_needed(review, *open);
    const auto* const merged = std::get_if<engine::Merged>(&outcome);
    if (merged == nullptr) return fail(merge_error_text(outcome));

    TRY_ASSIGN(const auto rebuilt, sha256_file(dir.merged_set()));
    TRY(put_preview_in_place(collab, review.folder, preview, dir.merged_set(), saved, built));
    os::discard(dir.merged_set());
    TRY_ASSIGN(const auto inside, keep_set_inside(collab, project_id, review.folder, preview, rebuilt.sha256));
    if (inside.saved_over) return fail("Live saved the preview while Tessolar was rebuilding it. Listen again.");
    TRY(record_preview(review, preview, inside.written_sha256));
    TRY(open_written_set(collab, project_id, preview));
    return json::Object{{"author", author}, {"lines", merged->lines}, {"opened", true}};
}

Result<PendingMerge> read_heard_review(const Path& folder, std::string_view review_id) {
    if (auto review = read_pending_merge(folder, review_id)) {
        TRY_ASSIGN(const auto preview, preview_set(*review));
        if (os::is_file(preview) && owns_preview(*review)) return review;
    }
    return fail("Listen to the changes first.");
}

Result<> end_review(Collab& collab, const Path& folder, std::string_view review_id,
                    const std::optional<SaveMark>& packed) {
    if (const auto review = read_pending_merge(folder, review_id)) {
        TRY_ASSIGN(const auto preview, preview_set(*review));
        const auto users = reviews_using(folder, preview);
        if (owns_preview(*review) || (users && users->size() == 1)) {
            TRY(take_out_preview(collab, *review, preview, packed));
        } else if (!packed) {
            TRY(keep_saved_preview(collab, *review));
        }
    }
    os::discard(layout::merge_dir_path(folder, review_id).path);
    return {};
}

}  // namespace tessolar::collab
