#pragma once

#include <optional>
#include <string_view>

#include "base/path.h"

namespace tessolar::os {

/// The folders that each system names in its own way, from which `discover_places` works.
struct SystemFolders {
    std::optional<Path> home;  ///< Stands in for USERPROFILE.
    std::optional<Path> documents;
    std::optional<Path> config;
    std::optional<Path> data;
    std::optional<Path> local_data;
    std::optional<Path> roaming;  ///< Stands in for APPDATA.
    Path program_data;            ///< Stands in for ProgramData.
    Path program_files_x86;       ///< Stands in for ProgramFiles(x86).
    Path temporary;
};

[[nodiscard]] SystemFolders system_folders();

/// The folder that a variable names. An empty or relative value would put files wherever the program happens to be
/// started, so it counts as unset.
[[nodiscard]] std::optional<Path> folder_from_variable(std::string_view name);

}  // namespace tessolar::os
