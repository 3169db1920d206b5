#include "os/running_programs.h"

#include <fstream>

#include "base/path.h"
#include "base/text.h"
#include "os/file_system.h"

namespace tessolar::os {

std::vector<std::string> running_programs() {
    const auto entries = list_folder("/proc");
    if (!entries) return {};

    std::vector<std::string> names;
    for (const auto& entry : *entries) {
        if (!parse_number<unsigned>(entry.name)) continue;
        // The name that it was started under, since the kernel's own is cut to 15 bytes.
        std::ifstream arguments(entry.path / "cmdline");
        if (std::string first; std::getline(arguments, first, '\0')) names.push_back(to_text(Path(first).filename()));
    }
    return names;
}

}  // namespace tessolar::os
