/*
 * Lists the names under which the processes in `/proc` were started, one per process, so names can
 * repeat.
 */
#include "os/running_programs.h"

#include "base/path.h"
#include "base/text.h"
#include "os/file_system.h"
#include "os/linux/proc.h"

namespace tessolar::os {

std::vector<std::string> running_programs() {
    const auto entries = list_folder("/proc");
    if (!entries) return {};

    std::vector<std::string> names;
    for (const auto& entry : *entries) {
        if (!parse_number<unsigned>(entry.name)) continue;
        // A process that has ended since the listing, or has no command line, is left out.
        if (auto name = started_as(entry.path)) names.push_back(*std::move(name));
    }
    return names;
}

}  // namespace tessolar::os
