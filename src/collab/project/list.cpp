#include "collab/project/list.h"

#include <algorithm>
#include <utility>

#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"

namespace tessolar::collab {

std::vector<Entry> read_projects(Collab& collab) {
    const std::scoped_lock lock(collab.projects_list_lock);
    return read_record_or_empty<std::vector<Entry>>(projects_list_path(collab.places));
}

Result<> add_project_entry(Collab& collab, Entry entry) {
    const std::scoped_lock lock(collab.projects_list_lock);
    const auto file = projects_list_path(collab.places);
    TRY_ASSIGN(const auto text, read_text_if_present(file));
    TRY_ASSIGN(auto entries, parse_record<std::vector<Entry>>(file, text.value_or("[]")));

    std::erase_if(entries, [&](const Entry& listed) { return listed.project_id == entry.project_id; });
    entries.push_back(std::move(entry));
    return write_record(file, entries);
}

Result<State> read_state(const Path& folder) {
    return read_record<State>(layout::state_file(folder));
}

Result<> write_state(const Path& folder, const State& state) {
    return write_record(layout::state_file(folder), state);
}

std::optional<Entry> listed_entry(Collab& collab, std::string_view project_id) {
    const auto entries = read_projects(collab);
    const auto entry = std::ranges::find(entries, project_id, &Entry::project_id);
    if (entry == entries.end()) return std::nullopt;
    return *entry;
}

std::optional<Project> load_project(Collab& collab, std::string_view project_id) {
    const auto entry = listed_entry(collab, project_id);
    if (!entry) return std::nullopt;

    auto state = read_state(entry->folder);
    if (!state || state->project_id != project_id) return std::nullopt;
    return Project{.folder = entry->folder, .state = *std::move(state)};
}

Result<Project> require_project(Collab& collab, std::string_view project_id) {
    auto project = load_project(collab, project_id);
    if (!project) return fail("Open this project on this computer first.");
    return *std::move(project);
}

Result<Project> load_writable_project(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(auto project, require_project(collab, project_id));
    if (is_read_only(project.state)) return fail("This is a read-only copy. Listeners cannot change the project.");
    return project;
}

bool is_read_only(const State& state) {
    return state.read_only || state.role == "listener";
}

const std::string& main_set_name(const State& state) {
    return state.main_set_name ? *state.main_set_name : state.set_name;
}

Path project_set(const Path& folder, const State& state) {
    return join_rel(folder, state.set_name);
}

}  // namespace tessolar::collab
