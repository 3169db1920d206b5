/*
 * Finds a project's folder through one list record and takes the rest from the state file inside
 * that folder. Both `load_projects` and `add_project_entry` reach the list through `load_entries`
 * while holding `projects_list_lock`; the lookups then search their own copy after the lock is
 * released. A listed entry only points at a folder, so `load_project` and `require_project` also
 * compare the project id in its state with the one asked for. State files are read and written
 * without that lock.
 */
#include "collab/project/list.h"

#include <algorithm>
#include <map>
#include <utility>

#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "os/file_system.h"
#include "os/record_file.h"

namespace tessolar::collab {

namespace {

/// The newest state first decides which of two folders of one project is its copy.
std::optional<std::pair<Entry, std::uint64_t>> entry_of_folder(const Path& folder) {
    const auto state = read_state(folder);
    const auto info = os::file_info(layout::state_file(folder));
    // A folder whose state cannot be read is passed over, so one bad folder does not stop the list
    // from being rebuilt.
    if (!state || !info) return std::nullopt;
    return std::pair(Entry{.project_id = state->project_id, .folder = folder, .read_only = is_read_only(*state)},
                     info->modified_ns());
}

/// The list as the project folders tell it, for one that was damaged.
std::vector<Entry> entries_from_folders(Collab& collab) {
    std::map<std::string, std::pair<Entry, std::uint64_t>, std::less<>> newest;
    for (const auto& root : {projects_root(collab.places), read_only_root(collab.places)}) {
        // A root that cannot be listed counts as empty.
        for (const auto& child : os::list_folder(root).value_or(std::vector<os::FolderEntry>{})) {
            auto found = entry_of_folder(child.path);
            if (!found) continue;
            auto [listed, added] = newest.try_emplace(found->first.project_id, *found);
            // `try_emplace` was given a copy, so `found` is still whole here. Only a strictly
            // newer state wins: with times 500 and then 501 the second folder is taken, with 500
            // and 500 the first stays, which favours the projects root.
            if (!added && listed->second.second < found->second) listed->second = *std::move(found);
        }
    }
    std::vector<Entry> entries;
    for (auto& [id, found] : newest) entries.push_back(std::move(found.first));
    return entries;
}

/// The caller holds the project list's lock.
Result<std::vector<Entry>> load_entries(Collab& collab) {
    const auto file = projects_list_path(collab.places);
    TRY_ASSIGN(auto found, find_record<std::vector<Entry>>(file));
    // A missing list reads as empty and does not start a search of the folders; only a damaged one
    // does.
    if (!found.is_damaged()) return std::move(found.record).value_or(std::vector<Entry>{});

    // Comes before the write, so that a failure here returns while the damaged list is still in
    // its place.
    TRY(os::set_aside_damaged(file, *found.damaged_text));
    auto entries = entries_from_folders(collab);
    TRY(write_record(file, entries));
    return entries;
}

}  // namespace

Result<std::vector<Entry>> load_projects(Collab& collab) {
    const std::scoped_lock lock(collab.projects_list_lock);
    return load_entries(collab);
}

std::vector<Entry> read_projects(Collab& collab) {
    return load_projects(collab).value_or(std::vector<Entry>{});
}

Result<> add_project_entry(Collab& collab, Entry entry) {
    const std::scoped_lock lock(collab.projects_list_lock);
    // The lock spans the read and the write, or two additions could start from the same list and
    // one would be lost. `load_projects` would take the lock a second time.
    TRY_ASSIGN(auto entries, load_entries(collab));

    std::erase_if(entries, [&](const Entry& listed) { return listed.project_id == entry.project_id; });
    entries.push_back(std::move(entry));
    return write_record(projects_list_path(collab.places), entries);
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
    // The folder may hold another project's state by now, which counts as not found.
    if (!state || state->project_id != project_id) return std::nullopt;
    return Project{.folder = entry->folder, .state = *std::move(state)};
}

Result<Project> require_project(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(const auto entries, load_projects(collab));
    const auto entry = std::ranges::find(entries, project_id, &Entry::project_id);
    if (entry == entries.end()) return fail("Open this project on this computer first.");

    // Unlike `read_state`, this tells a damaged state from a missing one, so each gets its own
    // message.
    TRY_ASSIGN(auto found, find_record<State>(layout::state_file(entry->folder)));
    if (found.is_damaged()) {
        return fail("{} Open the project again to go on working in it. Your sets are kept.", found.damage);
    }
    if (!found.record || found.record->project_id != project_id)
        return fail("Open this project on this computer first.");
    return Project{.folder = entry->folder, .state = *std::move(found.record)};
}

Result<Project> load_writable_project(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(auto project, require_project(collab, project_id));
    if (is_read_only(project.state)) return fail("This is a read-only copy. Listeners cannot change the project.");
    return project;
}

bool is_read_only(const State& state) {
    // Either sign is enough: a state with `read_only` false and the role "listener" is still
    // read-only.
    return state.read_only || state.role == "listener";
}

const std::string& main_set_name(const State& state) {
    // The reference points into `state`, so it must not outlive it.
    return state.main_set_name ? *state.main_set_name : state.set_name;
}

Path project_set(const Path& folder, const State& state) {
    return join_rel(folder, state.set_name);
}

}  // namespace tessolar::collab
