#pragma once

// What /proc tells of processes.

#include <fstream>
#include <optional>
#include <string>

#include "base/path.h"

namespace tessolar::os {

/// The file name that the process in that folder of /proc was started under. The kernel's own name for it is cut to
/// 15 bytes.
inline std::optional<std::string> started_as(const Path& process_folder) {
    std::ifstream arguments(process_folder / "cmdline");
    std::string first;
    if (!std::getline(arguments, first, '\0')) return std::nullopt;
    return to_text(Path(first).filename());
}

}  // namespace tessolar::os
