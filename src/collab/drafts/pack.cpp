#include "collab/drafts/pack.h"

#include <utility>

#include "collab/drafts/queue.h"
#include "collab/events.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "engine/answers.h"
#include "engine/commands.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

std::optional<Path> base_manifest_if_present(const Path& folder) {
    auto file = layout::base_manifest(folder);
    if (!os::is_file(file)) return std::nullopt;
    return file;
}

/// Identifiers are matched to tracks by position, so they are of use only when there is one for each.
bool names_every_track(const json::Value& uids, const engine::Manifest& manifest) {
    const auto& tracks = uids["tracks"];
    const auto& returns = uids["returns"];
    return tracks.is_array() && returns.is_array() &&
           tracks.elements().size() + returns.elements().size() == manifest.tracks.size();
}

/// Writes a draft's manifest, with what the engine can tell about the computer that saved the set.
Result<> write_draft_manifest(Collab& collab, const Path& file, engine::Manifest manifest,
                              const std::optional<json::Value>& uids) {
    TRY(write_record(file, manifest));
    const auto check = engine::engine_machine_check(collab.engine, file);
    if (!check) return {};

    json::Object computer{{"platform", "windows"}, {"missing", check->plugins_missing}};
    if (uids && names_every_track(*uids, manifest)) computer["liveIds"] = *uids;
    manifest.extra["computer"] = std::move(computer);
    return write_record(file, manifest);
}

Result<std::optional<std::string>> newest_draft_fp(const Path& folder, const State& state) {
    TRY_ASSIGN(const auto queue, load_queue(folder));
    return queue.items.empty() ? state.last_draft_fp : queue.items.back().fp;
}

}  // namespace

Result<bool> pack_draft(Collab& collab, const Path& folder, const State& state, Progress progress) {
    const auto set = project_set(folder, state);
    if (!os::is_file(set)) return fail("{} is missing from the project folder.", state.set_name);
    if (collab.live_work.sound_in_preparation(set)) return false;

    TRY_ASSIGN(const auto previous_fp, newest_draft_fp(folder, state));
    if (engine::same_work(read_last_pack(folder, set), previous_fp)) return false;

    if (progress == Progress::shown) emit_progress(collab, state.project_id, Step::packing);
    TRY_ASSIGN(auto draft, snapshot_draft(collab, folder, set, previous_fp));
    if (!draft) return false;
    TRY(enqueue_draft(folder, *std::move(draft)));
    return true;
}

Result<std::optional<Item>> snapshot_draft(Collab& collab, const Path& folder, const Path& set,
                                           const std::optional<std::string>& previous_fp) {
    // A set that came from another member is made to keep to the folder as it arrives, so this one is the user's.
    TRY_ASSIGN(auto draft, pack_for_draft(collab, folder, set, base_manifest_if_present(folder), SetAuthor::this_user));
    return finish_draft(collab, folder, set, std::move(draft), previous_fp);
}

Result<PackedDraft> pack_for_draft(Collab& collab, const Path& folder, const Path& set,
                                   const std::optional<Path>& base_manifest, SetAuthor author) {
    // Taken first: a save during the packing then makes the notes stale rather than wrong.
    const auto save = os::file_mark(set);
    auto files = layout::draft_files(next_stamp(collab));
    auto packed = os::Temporary::file(join_rel(folder, files.packed));
    TRY_ASSIGN(auto packing, pack_into_project(collab, set, folder, packed.path(), base_manifest, author));
    return PackedDraft{
        .files = std::move(files), .packed = std::move(packed), .packing = std::move(packing), .save = save};
}

Result<std::optional<Item>> finish_draft(Collab& collab, const Path& folder, const Path& set, PackedDraft draft,
                                         const std::optional<std::string>& previous_fp) {
    auto& [files, packed_file, packing, save] = draft;
    const auto& packed = packed_file.path();
    TRY_ASSIGN(const auto fingerprint, engine::engine_fingerprint(collab.engine, packed));
    if (save) write_last_pack(folder, set, *save, fingerprint.set_fp);
    if (engine::same_work(fingerprint.set_fp, previous_fp)) return std::nullopt;

    // The engine does not promise that its output survives a power cut, and the queue is about to.
    if (const auto flushed = os::flush_file(packed); !flushed) return fail(unwritable(packed, flushed.error()));

    const auto uids = save ? read_live_ids(folder, *save) : std::nullopt;
    TRY(write_draft_manifest(collab, join_rel(folder, files.manifest), std::move(packing.pack.manifest), uids));
    TRY_ASSIGN(const auto changes, engine::engine_diff(collab.engine, layout::base_set(folder), packed));
    TRY(write_record(join_rel(folder, files.diff), changes.diff));

    packed_file.keep();
    return Item{.packed = files.packed,
                .manifest = files.manifest,
                .diff = files.diff,
                .summary = changes.summary,
                .fp = fingerprint.set_fp,
                .created_at = format_utc_timestamp(collab.clock.now())};
}

}  // namespace tessolar::collab
