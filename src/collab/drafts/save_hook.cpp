#include "collab/drafts/save_hook.h"

#include <algorithm>
#include <utility>

#include "collab/drafts/pack.h"
#include "collab/drafts/save_notes.h"
#include "collab/events.h"
#include "collab/kept/before_switch.h"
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

/// A copy of a project's folder has a state too, but it is not the listed one and its saves are its own affair.
std::optional<Project> writable_project_around(Collab& collab, const Path& file) {
    const auto folder = project_folder_around(file);
    if (!folder) return std::nullopt;
    auto state = read_state(*folder);
    if (!state || is_read_only(*state)) return std::nullopt;

    const auto is_this_folder = [&](const Entry& entry) { return same_path(entry.folder, *folder); };
    if (std::ranges::none_of(read_projects(collab), is_this_folder)) return std::nullopt;
    return Project{.folder = *folder, .state = *std::move(state)};
}

/// Counts the save and notes its identifiers. The lock keeps two reports from writing that note at once.
std::uint64_t next_save_generation(Collab& collab, const Path& folder, const Path& saved,
                                   const std::optional<json::Value>& ids) {
    const auto generations = collab.save_generations.lock();
    if (const auto save = save_mark(saved); save && ids) write_live_ids(folder, *save, *ids);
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
    const auto project = writable_project_around(collab, saved);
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
