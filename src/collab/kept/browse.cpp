/*
 * Lists a project's kept copies and opens one of them as a new set in Live. Both find the project
 * by its id and leave the work on the files to the functions in `copies.h`.
 */
#include "collab/kept/browse.h"

#include <algorithm>

#include "collab/kept/copies.h"
#include "collab/project/list.h"
#include "link/open_set.h"

namespace tessolar::collab {

json::Value kept_list(Collab& collab, std::string_view project_id) {
    constexpr std::size_t listed_max = 30;

    const auto project = load_project(collab, project_id);
    auto copies = project ? list_kept_copies(project->folder, project->state.set_name) : std::vector<KeptEntry>();
    // Taken before the list is cut: 34 copies give 30 entries and `more` 4, while 12 give 12 and
    // 0.
    const auto count = copies.size();
    copies.resize(std::min(count, listed_max));
    return json::Object{{"copies", copies}, {"more", count - copies.size()}};
}

Result<json::Value> kept_open(Collab& collab, std::string_view project_id, std::string_view id) {
    const auto project = load_project(collab, project_id);
    if (!project) return fail("This project is not on this computer.");
    const auto& [folder, state] = *project;
    const auto lock = project_lock(collab, project_id);

    const auto copies = list_kept_copies(folder, state.set_name);
    const auto entry = std::ranges::find(copies, id, &KeptEntry::id);
    // An id that is not in the list still goes on with the project's set name, and
    // `open_kept_copy` answers with the reason.
    TRY_ASSIGN(const auto set, open_kept_copy(folder, id, entry != copies.end() ? entry->set_name : state.set_name));

    // A failed launch is no error, as the new set is in the project folder by now. The answer
    // names it, with `opened` false.
    const bool opened = launch_set_in_live(collab.link, project_id, set).has_value();
    return json::Object{{"opened", opened}, {"setName", to_text(set.filename())}};
}

}  // namespace tessolar::collab
