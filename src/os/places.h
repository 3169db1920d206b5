#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessolar::os {

/// Where things are on one computer. `main` finds them once and hands them down. None of the folders need exist.
struct Places {
    std::filesystem::path profile;            ///< The user's own folder, which holds Music.
    std::filesystem::path documents;          ///< Holds Ableton's User Library by default.
    std::filesystem::path config;             ///< The application's own, for settings.json.
    std::filesystem::path data;               ///< The application's own, for the project list. May equal `config`.
    std::filesystem::path local_data;         ///< The application's own, for what must not roam: the drive's cache.
    std::filesystem::path roaming;            ///< Every program's data for this user; holds Live's preferences.
    std::filesystem::path program_data;       ///< Every program's data for all users; holds Live's installations.
    std::filesystem::path program_files_x86;  ///< Where WinFsp is installed by default.
    std::filesystem::path temporary;
    std::filesystem::path program;         ///< The running program's file; empty when the system cannot tell.
    std::filesystem::path program_folder;  ///< Its folder, with the engine, rclone and the script beside it.
    std::string computer_name;             ///< COMPUTERNAME; empty when unset or not valid Unicode.
};

/// Asks the environment and the system. The application's own folders are named by `identifier`; one that the system
/// cannot name becomes the folder `product_name` in the temporary folder.
/// USERPROFILE, APPDATA and ProgramData hold on Linux too when they are set; else HOME and the XDG folders stand in.
[[nodiscard]] Places discover_places(std::string_view identifier, std::string_view product_name);

}  // namespace tessolar::os
