// Two things say that this copy holds a version's changes: the state's base, and the parents of its drafts. Later
// shares and merges believe them, so a claim that the set does not bear out would take the others' changes for ones
// that the user removed. A set that holds more than is claimed is harmless: the next merge finds the same changes on
// both sides. So, wherever the work may be cut off, the set is written first and the claims last.

#include "collab/merge/apply.h"

#include "collab/drafts/pack.h"
#include "collab/drafts/queue.h"
#include "collab/drafts/upload.h"
#include "collab/events.h"
#include "collab/kept/copies.h"
#include "collab/merge/history.h"
#include "collab/merge/placement.h"
#include "collab/merge/undo.h"
#include "collab/project/folders.h"
#include "collab/project/list.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/share/carried_list.h"
#include "collab/transfer/hash_cache.h"
#include "engine/answers.h"
#include "engine/commands.h"
#include "os/atomic_write.h"
#include "os/file.h"

namespace tessolar::collab {
namespace {

Result<std::string> current_fingerprint(Collab& collab, const Project& project) {
    const auto set = project_set(project.folder, project.state);
    if (auto packed = read_last_pack(project.folder, set)) return *std::move(packed);
    TRY_ASSIGN(auto fingerprint, engine_fingerprint(collab.engine, set));
    return std::move(fingerprint.set_fp);
}

Result<> check_nothing_moved(Collab& collab, const Project& project, const PendingMerge& merge,
                             const Path& merged_set) {
    if (merge.plan.state_base != project.state.base_version_id) {
        return fail("This copy changed since Tessolar compared it. Get changes again.");
    }
    TRY_ASSIGN(const auto fingerprint, current_fingerprint(collab, project));
    if (engine::same_work(merge.plan.mine_fp, fingerprint)) return {};
    // A merge in place that was cut off before its claims has left its own set, which holds nothing to lose.
    if (const auto merged = engine_fingerprint(collab.engine, merged_set);
        merged && engine::same_work(merged->set_fp, fingerprint)) {
        return {};
    }

    os::discard(merge.dir().path);
    return fail("Your set changed while Tessolar was getting changes. Get changes again.");
}

/// What a merge in place left when it was cut off after writing the set and before its claims: its record still
/// names the user's own set, and the set in place is the one that it wrote. A merge that finds it takes its place,
/// or an undo would give back that merge's set rather than the user's.
std::optional<MergeRecord> cut_off_merge_in_place(const Project& project) {
    const auto& [folder, state] = project;
    const auto newest = newest_merge_record(folder);
    if (!newest || !*newest) return std::nullopt;
    const auto& record = (*newest)->record;
    if (record.new_set || record.state.base_version_id != state.base_version_id ||
        record.state.set_name != state.set_name) {
        return std::nullopt;
    }

    const auto set = os::read_file(project_set(folder, state));
    const auto dir = layout::merge_dir_path(folder, record.merge_id);
    for (const auto& written : {dir.merged_set(), dir.head_set()}) {
        if (const auto bytes = os::read_file(written); set && bytes && *bytes == *set) return *newest;
    }
    return std::nullopt;
}

/// Keeps the base files and the set that the merge replaces under `stamp`, unless a merge that was cut off has kept
/// them already. Answers the record to write.
Result<MergeRecord> keep_what_is_replaced(const Project& project, const PendingMerge& merge,
                                          std::optional<MergeRecord> cut_off, std::string_view stamp) {
    const auto& folder = project.folder;
    if (cut_off) {
        cut_off->record.merge_id = merge.id;
        cut_off->record.head = merge.plan.head_id;
        return *std::move(cut_off);
    }

    const auto kept = [&](std::string_view ending) { return layout::before_merge_file(folder, stamp, ending); };
    TRY(os::write_file_atomic(layout::base_set(folder), kept(layout::kept_base_ending)));
    TRY(os::write_file_atomic(layout::base_manifest(folder), kept(layout::kept_base_manifest_ending)));
    TRY(keep_copy_as(folder, stamp, project_set(folder, project.state), kept_for::merge));
    return MergeRecord{.file = kept(layout::merge_record_ending),
                       .record = {.state = project.state,
                                  .merge_id = merge.id,
                                  .set = layout::before_merge_path(stamp, layout::kept_set_ending),
                                  .base = layout::before_merge_path(stamp, layout::kept_base_ending),
                                  .base_manifest = layout::before_merge_path(stamp, layout::kept_base_manifest_ending),
                                  .head = merge.plan.head_id}};
}

/// A save by Live holds the user's work on the old base, and is now the set: the merge is taken back around it, and
/// the save is drafted, as Live's report of it may have been taken for our own write.
Result<> take_back_around_save(Collab& collab, const Project& before, const PendingMerge& merge) {
    if (const auto drafted = pack_draft(collab, before.folder, before.state, Progress::silent); drafted && *drafted) {
        wake_drafts(collab);
    }
    os::discard(merge.dir().path);
    return fail(saved_while_getting_changes);
}

/// Live may have saved the set after it was compared and before the merged set took its place. Then that save is in
/// the kept copy, and goes back in place.
Result<> require_no_save_meanwhile(Collab& collab, const Project& before, const PendingMerge& merge,
                                   std::string_view stamp, std::string_view compared_sha256) {
    const auto kept = kept_set_file(before.folder, stamp);
    TRY_ASSIGN(const auto swapped_out, sha256_file(kept));
    if (swapped_out.sha256 == compared_sha256) return {};

    TRY(forget_merge_written_over(before.folder, merge_writer(merge.id)));
    TRY(os::write_file_atomic(kept, project_set(before.folder, before.state)));
    return take_back_around_save(collab, before, merge);
}

/// Live may also save the set after the merged one took its place and before the link hears that we wrote it, when its
/// report would pass for ours. Then that save is in place already. What we wrote is the merged set, or what keeping
/// it inside the project made of it.
Result<> require_no_save_since_swap(Collab& collab, const Project& before, const PendingMerge& merge,
                                    const Path& merged_set, const std::optional<std::string>& repacked_sha256) {
    auto written = repacked_sha256;
    if (!written) {
        TRY_ASSIGN(const auto merged, sha256_file(merged_set));
        written = merged.sha256;
    }
    TRY_ASSIGN(const auto in_place, sha256_file(project_set(before.folder, before.state)));
    if (in_place.sha256 == *written) return {};

    TRY(forget_merge_written_over(before.folder, merge_writer(merge.id)));
    return take_back_around_save(collab, before, merge);
}

/// The merged set in its place, and its pack when that can be the merge's draft.
struct Placed {
    /// Names the set; not yet written.
    State state;
    std::optional<PackedDraft> draft;
};

/// The merged set is packed once, to keep it inside the folder and as the draft that follows the merge. A set that had
/// to be packed again without the files it names outside is drafted afresh, as the user's own.
Result<std::optional<std::string>> keep_merged_set_inside(Collab& collab, const Project& before,
                                                          const PendingMerge& merge, const Path& merged_set,
                                                          Placed& placed) {
    const auto set = project_set(merge.folder, placed.state);
    TRY_ASSIGN(auto draft,
               pack_for_draft(collab, merge.folder, set, merge.dir().head_manifest(), SetAuthor::other_member));
    if (draft.packing.left_out.empty()) {
        placed.draft.emplace(std::move(draft));
        return std::nullopt;
    }

    const auto& repacked = draft.packed.path();
    // Live may have saved over the merged set since it was placed, and then that save goes back.
    TRY_ASSIGN(const auto placed_set, sha256_file(merged_set));
    TRY_ASSIGN(const bool merged_in_place, swap_in_packed(repacked, set, placed_set.sha256));
    if (!merged_in_place) {
        TRY(forget_merge_written_over(before.folder, merge_writer(merge.id)));
        return fail(take_back_around_save(collab, before, merge).error());
    }
    tell_left_out(collab, placed.state.project_id, draft.packing.left_out);
    TRY_ASSIGN(const auto written, sha256_file(repacked));
    return written.sha256;
}

/// Writes the merged set, with all that an undo needs, and the record of it before the set: cut off in between, the
/// record is what still finds the user's own set.
Result<Placed> replace_set(Collab& collab, const Project& project, const PendingMerge& merge, const Path& merged_set,
                           std::string_view compared_sha256) {
    const auto cut_off = cut_off_merge_in_place(project);
    // A merge that was cut off has kept the user's own set; what is swapped out now is the set that it wrote.
    const auto stamp = next_stamp(collab, project.folder);
    TRY_ASSIGN(auto kept, keep_what_is_replaced(project, merge, cut_off, stamp));
    const auto note_placing = [&](const State& placed) {
        kept.record.new_set = placed.set_name != project.state.set_name ? std::optional(placed.set_name) : std::nullopt;
        return write_record(kept.file, kept.record);
    };

    Placed placed;
    TRY_ASSIGN(placed.state,
               place_set(collab, project, merged_set, merge.plan.head_number, stamp, kept_for::merge, note_placing));
    TRY_ASSIGN(const auto repacked, keep_merged_set_inside(collab, project, merge, merged_set, placed));
    expect_own_write(collab.link, project_set(project.folder, placed.state), merge_writer(merge.id));
    // The same merge may be the one run again, with the user's answers.
    if (cut_off && cut_off->record.merge_id != merge.id) {
        os::discard(layout::merge_dir_path(project.folder, cut_off->record.merge_id).path);
    }
    if (!kept.record.new_set) {
        TRY(require_no_save_meanwhile(collab, project, merge, stamp, compared_sha256));
        TRY(require_no_save_since_swap(collab, project, merge, merged_set, repacked));
    }
    return placed;
}

Result<> replace_base_files(const PendingMerge& merge) {
    TRY(os::write_file_atomic(merge.dir().head_set(), layout::base_set(merge.folder)));
    return os::write_file_atomic(merge.dir().head_manifest(), layout::base_manifest(merge.folder));
}

/// The write that makes the merge count. The drafts from before it do not hold the head, so they are forgotten: if
/// the merge's own draft never gets into the queue, the next one is packed afresh and follows the head.
Result<> commit(const PendingMerge& merge, State state) {
    state.base_version_id = merge.plan.head_id;
    state.base_number = merge.plan.head_number;
    state.last_draft_id = state.last_draft_fp = state.last_draft_packed = state.last_draft_manifest = std::nullopt;
    return write_state(merge.folder, state);
}

Result<> enqueue_merge_draft(const PendingMerge& merge, std::optional<Item> draft) {
    if (!draft) return {};
    draft->parent_id = merge.plan.mine_id;
    draft->second_parent_id = merge.plan.head_id;
    draft->merge_id = merge.id;
    return enqueue_draft(merge.folder, *std::move(draft));
}

}  // namespace

Result<json::Value> merge_step(Collab& collab, service::ApiClient& client, const PendingMerge& merge,
                               const std::optional<Path>& choices_file) {
    if (const auto state = read_state(merge.folder)) emit_progress(collab, state->project_id, Step::merging);

    const auto dir = merge.dir();
    const engine::Sides sides{.base = dir.base_set(), .mine = dir.my_set(), .theirs = dir.head_set()};
    TRY_ASSIGN(const auto outcome,
               engine_merge(collab.engine, sides, dir.merged_set(), merge.plan.their_name, choices_file));

    if (const auto* const merged = std::get_if<engine::Merged>(&outcome)) {
        return apply_merge(collab, client, merge, dir.merged_set(), merged->lines);
    }
    if (const auto* const open = std::get_if<engine::NeedsChoice>(&outcome)) return choices_needed(merge, *open);

    os::discard(dir.path);
    return fail(merge_error_text(outcome));
}

Result<json::Value> apply_merge(Collab& collab, service::ApiClient& client, const PendingMerge& merge,
                                const Path& merged_set, const std::vector<std::string>& lines) {
    Project before{.folder = merge.folder};
    TRY_ASSIGN(before.state, read_state(merge.folder));
    TRY(check_nothing_moved(collab, before, merge, merged_set));
    TRY_ASSIGN(const auto compared, sha256_file(project_set(before.folder, before.state)));

    TRY_ASSIGN(auto placed, replace_set(collab, before, merge, merged_set, compared.sha256));
    const auto& state = placed.state;
    const auto set = project_set(merge.folder, state);
    TRY(replace_base_files(merge));
    emit_progress(collab, state.project_id, Step::saving);
    TRY_ASSIGN(auto draft, placed.draft
                               ? finish_draft(collab, merge.folder, set, *std::move(placed.draft), std::nullopt)
                               : snapshot_draft(collab, merge.folder, set, std::nullopt));
    TRY(commit(merge, state));

    // The merge is applied. Live has to get the new set now, whatever else fails.
    const auto queued = enqueue_merge_draft(merge, std::move(draft));
    remove_carried_list(merge.folder);
    os::discard(merge.dir().path);
    emit_progress(collab, state.project_id, Step::opening);
    const auto opened = open_set_in_live(collab, state.project_id, set);
    if (!upload_drafts(collab, client, merge.folder)) wake_drafts(collab);

    if (!opened) return fail(opened.error());
    if (!queued) return fail(queued.error());
    return changes_taken(lines, merge.plan.head_number, state.set_name);
}

json::Value changes_taken(const std::vector<std::string>& lines, std::int64_t number, std::string_view set_name) {
    return json::Object{{"lines", lines}, {"number", number}, {"setName", set_name}};
}

}  // namespace tessolar::collab
