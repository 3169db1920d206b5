#include "os/system_folders.h"

namespace tessolar::os {
namespace {

std::optional<Path> xdg_folder(std::string_view variable, std::string_view default_in_home) {
    if (auto folder = folder_from_variable(variable)) return folder;
    if (const auto home = folder_from_variable("HOME")) return *home / default_in_home;
    return std::nullopt;
}

}  // namespace

SystemFolders system_folders() {
    const auto config = xdg_folder("XDG_CONFIG_HOME", ".config");
    const auto data = xdg_folder("XDG_DATA_HOME", ".local/share");
    return {
        .home = folder_from_variable("HOME"),
        .documents = std::nullopt,
        .config = config,
        .data = data,
        .local_data = data,  // Not the cache folder: the drive's cache holds writes that are not yet uploaded.
        .roaming = config,
        .program_data = "/usr/local/share",
        .program_files_x86 = "/opt",
        .temporary = folder_from_variable("TMPDIR").value_or("/tmp"),
    };
}

}  // namespace tessolar::os
