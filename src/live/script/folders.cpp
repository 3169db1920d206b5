/*
 * Works out the script's folders from a User Library or from the system's places, and checks a
 * library that the user chose. Most functions only join paths and touch no disk, so their results
 * need not exist.
 */
#include "live/script/folders.h"

#include "base/text.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::live {
namespace {

constexpr std::string_view script_name = "Tessolar";
constexpr std::string_view library_name = "User Library";

std::vector<Path> live_version_dirs(const Path& folder) {
    std::vector<Path> versions;
    // A folder that is missing or cannot be read counts as empty, so a computer without Live gets
    // an empty list.
    for (const auto& entry : os::list_folder(folder).value_or(std::vector<os::FolderEntry>{})) {
        if (entry.name.starts_with("Live ") && entry.kind == os::FileKind::folder) versions.push_back(entry.path);
    }
    return versions;
}

}  // namespace

Path default_user_library(const os::Places& places) {
    return places.documents / "Ableton" / library_name;
}

Result<> check_user_library_folder(const Path& folder) {
    // A path that ends in a separator has an empty last part: for "User Library/" the name comes
    // from the parent path, which is the same folder without the separator.
    const Path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    if (equal_ignoring_ascii_case(to_text(name), library_name) && folder.is_absolute() && os::is_folder(folder)) {
        return {};
    }
    return fail("Choose the folder named User Library in your Ableton folder.");
}

Path remote_scripts_dir(const Path& library) {
    return library / "Remote Scripts";
}

Path installed_script_dir(const Path& library) {
    return remote_scripts_dir(library) / script_name;
}

Path staging_script_dir(const Path& library) {
    // Gives "Tessolar.installing" in the same parent folder, so an install can finish with a
    // rename.
    return os::with_suffix(installed_script_dir(library), ".installing");
}

Path bundled_script_dir(const os::Places& places) {
    auto resource = places.program_folder / "live-script" / script_name;
    if (holds_script(resource)) return resource;
    return to_path(TESSOLAR_DEVELOPMENT_SCRIPT_FOLDER);
}

bool holds_script(const Path& folder) {
    // Tells only that the package's entry file is there, not that the copy is complete.
    return os::is_file(folder / "__init__.py");
}

std::vector<Path> live_user_script_dirs(const os::Places& places) {
    std::vector<Path> folders;
    for (const auto& version : live_version_dirs(places.roaming / "Ableton")) {
        folders.push_back(version / "Preferences" / "User Remote Scripts");
    }
    for (const auto& version : live_version_dirs(places.program_data / "Ableton")) {
        folders.push_back(version / "Resources" / "MIDI Remote Scripts");
    }
    return folders;
}

}  // namespace tessolar::live
