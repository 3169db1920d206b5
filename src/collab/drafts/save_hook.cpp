#include "collab/drafts/save_hook.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "collab/drafts/pack.h"
#include "collab/drafts/save_notes.h"
#include "collab/events.h"
#include "collab/kept/before_switch.h"
#include "collab/kept/copies.h"
#include "collab/merge/undo.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

constexpr Duration save_settle_delay = 2s;
constexpr int folders_searched = 3;

std::optional<Path> project_folder_around(const Path& file) {
    auto folder = file.parent_path();
    for (int level = 0; level < folders_searched && !folder.empty(); ++level, folder = folder.parent_path()) {
        if (os::is_file(layout::state_file(folder))) return folder;
    }
    return std::nullopt;
}

/// A save of the user's work in a project that cannot become a draft, and why.
struct Undraftable {
    std::string project_id;
    Path folder;
    std::string reason;
};

/// A copy of a project's folder has a state too, but it is not the listed one and its saves are its own affair. A
/// save in the listed folder whose state or list cannot be read is still the user's work.
std::variant<std::monostate, Project, Undraftable> project_around(Collab& collab, const Path& file) {
    const auto folder = project_folder_around(file);
    if (!folder) return {};
    const auto entries = load_projects(collab);
    auto state = read_state(*folder);
    if (state && is_read_only(*state)) return {};
    if (!entries) {
        if (!state) return {};
        return Undraftable{.project_id = state->project_id, .folder = *folder, .reason = entries.error()};
    }

    const auto is_this_folder = [&](const Entry& entry) { return same_path(entry.folder, *folder); };
    const auto listed = std::ranges::find_if(*entries, is_this_folder);
    if (listed == entries->end()) return {};
    if (!state) return Undraftable{.project_id = listed->project_id, .folder = *folder, .reason = state.error()};
    return Project{.folder = *folder, .state = *std::move(state)};
}

/// Counts the save and notes its identifiers. The lock keeps two reports from writing that note at once.
std::uint64_t next_save_generation(Collab& collab, const Path& folder, const Path& saved,
                                   const std::optional<json::Value>& ids) {
    const auto generations = collab.save_generations.lock();
    if (const auto save = os::file_mark(saved); save && ids) write_live_ids(folder, *save, *ids);
    return ++(*generations)[path_key(saved)];
}

bool is_latest_save(Collab& collab, const Path& saved, std::uint64_t generation) {
    return collab.save_generations.lock()->at(path_key(saved)) == generation;
}

void tell_draft_failed(Collab& collab, std::string_view project_id, std::string_view reason) {
    emit_collab_error(collab, project_id, "draft_failed", formatted("Could not keep this save as a draft. {}", reason));
}

/// Live saved the set that it still had open over the one that a merge or a switch put in place, before loading it.
/// That save holds the user's work on the base from before, and must not pass for work on the new set.
Result<> take_back_under_lock(Collab& collab, std::string_view project_id, const Path& folder,
                              std::string_view writer) {
    const auto lock = project_lock(collab, project_id);
    TRY(forget_merge_written_over(folder, writer));
    return take_back_switch_written_over(folder, writer);
}

/// The save is kept all the same, among the kept copies where the user finds it, and the user is told why.
void keep_as_copy(Collab& collab, const Undraftable& save, const Path& saved) {
    const auto lock = project_lock(collab, save.project_id);
    if (const auto kept = keep_copy(collab, save.folder, saved, kept_for::save); !kept) {
        return tell_draft_failed(collab, save.project_id, formatted("{} {}", save.reason, kept.error()));
    }
    emit_collab_error(collab, save.project_id, "draft_failed",
                      formatted("This save is kept as a copy, not as a draft. {}", save.reason));
}

void keep_as_draft(Collab& collab, std::string_view project_id, const Path& folder, const Path& saved) {
    const auto lock = project_lock(collab, project_id);
    const auto state = read_state(folder);
    if (!state) return;

    if (const auto made = pack_draft(collab, folder, *state, Progress::silent); !made) {
        tell_draft_failed(collab, project_id, made.error());
    } else if (*made) {
        wake_drafts(collab);
    }
    if (const auto fp = read_last_pack(folder, saved)) collab.live_work.note_live_work_save(folder, project_id, *fp);
}

}  // namespace

void on_set_saved(Collab& collab, const Path& saved, const std::optional<json::Value>& ids,
                  const std::optional<std::string>& written_over) {
    const auto around = project_around(collab, saved);
    if (const auto* const undraftable = std::get_if<Undraftable>(&around)) {
        const auto generation = next_save_generation(collab, undraftable->folder, saved, std::nullopt);
        if (!collab.clock.sleep_for(save_settle_delay) || !is_latest_save(collab, saved, generation)) return;
        return keep_as_copy(collab, *undraftable, saved);
    }
    const auto* const project = std::get_if<Project>(&around);
    if (!project) return;
    const auto& [folder, state] = *project;

    if (!same_path(project_set(folder, state), saved)) {
        emit_collab_error(collab, state.project_id, "other_set",
                          formatted("Tessolar keeps track of {} in this project. Changes saved in {} are not shared.",
                                    state.set_name, saved.filename()));
        return;
    }

    // Counted first, so that an earlier save still waiting for the burst to end no longer counts as the last.
    const auto generation = next_save_generation(collab, folder, saved, ids);
    if (written_over) {
        if (const auto taken_back = take_back_under_lock(collab, state.project_id, folder, *written_over);
            !taken_back) {
            return tell_draft_failed(collab, state.project_id, taken_back.error());
        }
    }
    if (!collab.clock.sleep_for(save_settle_delay) || !is_latest_save(collab, saved, generation)) return;
    keep_as_draft(collab, state.project_id, folder, saved);
}

}  // namespace tessolar::collab
