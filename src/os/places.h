#pragma once

#include <string>
#include <string_view>

#include "base/path.h"

namespace tessolar::os {

/// Where things are on one computer. `main` finds them once and hands them down. None of the folders need exist.
struct Places {
    Path profile;            ///< The user's own folder, which holds Music.
    Path documents;          ///< Holds Ableton's User Library by default.
    Path config;             ///< The application's own, for settings.json.
    Path data;               ///< The application's own, for the project list. May equal `config`.
    Path local_data;         ///< The application's own, for what must not roam: the drive's cache.
    Path roaming;            ///< Every program's data for this user; holds Live's preferences.
    Path program_data;       ///< Every program's data for all users; holds Live's installations.
    Path program_files_x86;  ///< Where WinFsp is installed by default.
    Path temporary;
    Path program;               ///< The running program's file; empty when the system cannot tell.
    Path program_folder;        ///< Its folder, with the engine, rclone and the script beside it.
    std::string computer_name;  ///< COMPUTERNAME; empty when unset or not valid Unicode.
};

/// Our folder in the user's Music folder. It holds the projects, and whatever else the user is to find.
[[nodiscard]] Path music_folder(const Places& places);

/// Asks the environment and the system. The application's own folders are named by `identifier`; one that the system
/// cannot name becomes the folder `product_name` in the temporary folder.
/// USERPROFILE, APPDATA and ProgramData hold on Linux too when they are set; else HOME and the XDG folders stand in.
[[nodiscard]] Places discover_places(std::string_view identifier, std::string_view product_name);

}  // namespace tessolar::os
