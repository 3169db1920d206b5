#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/records.h"

/// The projects on this computer: the list that finds their folders, and each folder's state.
namespace tessolar::collab {

struct Project {
    Path folder;
    State state;
};

/// The project list. A damaged list is set aside and made again from the states in the project folders; one that
/// cannot be read just now is a failure.
Result<std::vector<Entry>> load_projects(Collab& collab);

/// For showing and scheduling: as `load_projects`, with a list that cannot be read just now as an empty one.
[[nodiscard]] std::vector<Entry> read_projects(Collab& collab);

/// Appends the entry in place of any earlier one of its project. Fails rather than replace a list it cannot read.
Result<> add_project_entry(Collab& collab, Entry entry);

Result<State> read_state(const Path& folder);
Result<> write_state(const Path& folder, const State& state);

/// The project's entry in the list, whatever its folder holds.
[[nodiscard]] std::optional<Entry> listed_entry(Collab& collab, std::string_view project_id);

/// None unless the project is listed and its folder holds its state.
[[nodiscard]] std::optional<Project> load_project(Collab& collab, std::string_view project_id);

/// As `load_project`, failing with the sentence that asks the user to open the project first, or with the one that
/// names the file which keeps the project from being used.
Result<Project> require_project(Collab& collab, std::string_view project_id);

/// As `require_project`, and refuses a listener's copy.
Result<Project> load_writable_project(Collab& collab, std::string_view project_id);

/// Whether this copy may only be listened to.
[[nodiscard]] bool is_read_only(const State& state);

/// The set's name on the service, which the file in the folder need not have. Not safe as a file name.
[[nodiscard]] const std::string& main_set_name(const State& state);

/// The set that the user works in.
[[nodiscard]] Path project_set(const Path& folder, const State& state);

}  // namespace tessolar::collab
