/*
 * Works out where projects live and makes folders into Live projects. new_project_folder creates a
 * free folder, make_project_dirs adds the hidden one inside, and ensure_project_info adds Live's
 * own folder and the icon. Opening a set runs that last step again on the set's folder before the
 * link launches it. Folders that cannot be created are reported as failures, while the icon, its
 * settings and the hiding may fail without a word.
 */
#include "collab/project/folders.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/text.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "link/open_set.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

// IconFile is relative to the project folder and has to match layout::project_icon.
// provide_folder_settings compares this text with what it finds, so after an edit here, folders
// holding the present text would pass for ones with settings of the user's own.
constexpr std::string_view folder_settings =
    "[.ShellClassInfo]\r\n"
    "ConfirmFileOp=0\r\n"
    "NoSharing=0\r\n"
    "IconFile=Ableton Project Info\\AProject.ico\r\n"
    "IconIndex=0\r\n";

/// 12 for the installation "Live 12 Suite".
std::optional<std::uint32_t> live_number(std::string_view installation) {
    constexpr std::string_view prefix = "Live ";
    if (!installation.starts_with(prefix)) return std::nullopt;
    installation.remove_prefix(prefix.size());
    // "Live 12 Suite" is "12 Suite" by now, and the first character that is no digit is at 2,
    // which leaves "12". For "Live 12" none is found, and substr takes the whole rest.
    return parse_number<std::uint32_t>(installation.substr(0, installation.find_first_not_of("0123456789")));
}

std::optional<Path> icon_of_newest_live(const os::Places& places) {
    const auto installations = os::list_folder(places.program_data / "Ableton");
    if (!installations) return std::nullopt;

    std::vector<std::pair<std::uint32_t, Path>> icons;
    for (const auto& installation : *installations) {
        const auto number = live_number(installation.name);
        auto icon = installation.path / "Resources" / "Misc" / "AProject.ico";
        if (number && os::is_file(icon)) icons.emplace_back(*number, std::move(icon));
    }
    // std::ranges::max must not be given an empty range.
    if (icons.empty()) return std::nullopt;
    // Pairs compare by number first, so 12 beats 9, which it would not as text. Between equal
    // numbers the greater path wins.
    return std::ranges::max(icons).second;
}

bool provide_icon(const os::Places& places, const Path& folder) {
    const auto icon = layout::project_icon(folder);
    // An icon that is already there stays, even when a newer Live has been installed since.
    if (os::is_file(icon)) return true;
    const auto source = icon_of_newest_live(places);
    return source && os::copy_file(*source, icon);
}

/// False when the folder has settings of the user's own, which stay as they are.
bool provide_folder_settings(const Path& folder) {
    const auto file = layout::folder_settings_file(folder);
    const auto present = os::read_file(file);
    // Only a missing file is written. One that exists but cannot be read gives false and is not
    // overwritten.
    if (!present) return present.error().missing() && os::write_file(file, folder_settings);
    return trim_end(*present, ascii_white_space) == trim_end(folder_settings, ascii_white_space);
}

}  // namespace

Path projects_root(const os::Places& places) {
    return os::music_folder(places) / "Projects";
}

Path read_only_root(const os::Places& places) {
    return os::music_folder(places) / "Read-only";
}

Path projects_list_path(const os::Places& places) {
    return places.data / "collab" / "projects.json";
}

Path collab_tmp_dir(const os::Places& places) {
    return places.data / "collab" / "tmp";
}

Result<> make_project_dirs(const os::Places& places, const Path& folder) {
    const auto hidden = layout::hidden_dir(folder);
    TRY(os::ensure_folder(hidden));
    for (const auto& dir : {layout::drafts_dir(folder), layout::before_merge_dir(folder), layout::merges_dir(folder)}) {
        if (const auto made = os::create_folders(dir); !made) {
            return fail("Could not create {}: {}", hidden, made.error().text);
        }
    }
    hide_file(hidden);
    return ensure_project_info(places, folder);
}

Result<os::Temporary> new_project_folder(const os::Places& places, const Path& root, std::string_view project_name) {
    // Only a folder that this very call created may be removed after a failure.
    const auto folder = unique_folder_name(root, folder_name_for(project_name));
    TRY(os::ensure_folder(root));
    if (const auto made = os::create_folder(folder); !made) {
        return fail("Could not create {}: {}", folder, made.error().text);
    }
    // Takes charge of the folder before it is filled, so that a failure in make_project_dirs
    // removes it too.
    auto half_made = os::Temporary::folder(folder);
    TRY(make_project_dirs(places, folder));
    return half_made;
}

Result<> ensure_project_info(const os::Places& places, const Path& folder) {
    TRY(os::ensure_folder(layout::project_info_dir(folder)));
    // The icon goes first: without one, the settings are not written and cannot point to a file
    // that is not there.
    if (provide_icon(places, folder) && provide_folder_settings(folder)) {
        hide_file(layout::folder_settings_file(folder));
        // The shell reads a folder's settings only when the folder is marked read-only.
        std::ignore = os::set_read_only(folder);
    }
    return {};
}

void hide_file(const Path& path) {
    std::ignore = os::set_hidden(path);
}

Result<> open_set_in_live(Collab& collab, std::optional<std::string_view> project_id, const Path& set) {
    // A bare file name has no parent folder to prepare and goes straight to the link.
    if (set.has_parent_path()) TRY(ensure_project_info(collab.places, set.parent_path()));
    return link::launch_set_in_live(collab.link, project_id, set);
}

Result<> open_written_set(Collab& collab, std::string_view project_id, const Path& set) {
    // Comes before the launch, so that the link already expects this write when Live reports the
    // set.
    link::expect_own_write(collab.link, set);
    return open_set_in_live(collab, project_id, set);
}

}  // namespace tessolar::collab
