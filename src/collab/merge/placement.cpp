/*
 * Puts a new set in the place of the project's own, either over the old file or beside it under a
 * versioned name. `place_set` tries the first when the setting asks for it and otherwise, or if
 * that fails, does the second, for which the name helpers find a free name. It writes the set but
 * leaves the state to the caller.
 */
#include "collab/merge/placement.h"

#include <algorithm>

#include "base/text.h"
#include "collab/kept/copies.h"
#include "collab/project/names.h"
#include "os/atomic_write.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

std::string_view without_version_ending(std::string_view stem) {
    constexpr std::string_view opening = " (v";
    const auto start = stem.rfind(opening);
    if (start == std::string_view::npos || !stem.ends_with(')')) return stem;

    auto number = stem.substr(start + opening.size());
    number.remove_suffix(1);
    // Only digits count as a version: "Song (v11)" yields "11" and becomes "Song", while "Song
    // (vocals)" yields "ocals" and stays whole.
    return std::ranges::all_of(number, is_ascii_digit) ? stem.substr(0, start) : stem;
}

bool merged_set_in_place(Collab& collab) {
    return collab.settings.load_settings().collab_merged_set_in_place;
}

}  // namespace

std::string version_copy_name(std::string_view name, std::int64_t number) {
    return formatted("{} (v{}).als", folder_name_for(without_version_ending(set_stem(name))), number);
}

std::string unique_copy_name(const Path& folder, std::string_view name) {
    std::string candidate(name);
    for (int n = 2; os::exists(join_rel(folder, candidate)); ++n) {
        // Built from `name` each time, so that numbers do not pile up as "(2) (3)".
        candidate = formatted("{} ({}).als", set_stem(name), n);
    }
    return candidate;
}

Result<State> place_set(Collab& collab, const Project& project, const Path& source, std::int64_t number,
                        std::string_view kept_id, std::string_view why, const BeforePlacing& before_placing) {
    const auto placing = [&](const State& target) { return before_placing ? before_placing(target) : Result<>{}; };
    auto [folder, state] = project;
    const auto set = project_set(folder, state);
    // A refusal from `placing` here only rules out replacing. It is asked again below about the
    // new name, where a refusal ends the call before the set is written.
    if (merged_set_in_place(collab) && placing(state) && replace_set_keeping(folder, kept_id, set, source, why)) {
        return state;
    }

    // What cannot be looked at may well exist, and is kept all the same.
    if (const auto info = os::file_info(set); info || !info.error().missing()) {
        TRY(keep_copy_as(folder, kept_id, set, why));
    }
    state.main_set_name = main_set_name(project.state);
    state.set_name = unique_copy_name(folder, version_copy_name(*state.main_set_name, number));
    TRY(placing(state));
    TRY(os::write_file_atomic(source, project_set(folder, state)));
    return state;
}

}  // namespace tessolar::collab
