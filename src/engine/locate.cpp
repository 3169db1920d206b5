/*
 * Looks for the engine in five places around the program's folder and answers the first that is a
 * plain file.
 */
#include "engine/locate.h"

#include <algorithm>
#include <array>

#include "os/environment.h"
#include "os/file_system.h"

namespace tessolar::engine {

Result<Path> locate_engine(const Path& program_folder) {
    if (program_folder.empty()) return fail("The app folder was not found.");

    const auto name = to_path(formatted("tessolar-engine{}", os::program_suffix));
    const auto above = program_folder.parent_path();
    // The order is the precedence. For a program in /opt/app/bin, the third place is
    // /opt/app/engine and the last is /opt/app itself.
    const std::array candidates{
        program_folder / "engine" / name,
        above / "Resources" / "engine" / name,
        above / "engine" / name,
        program_folder / name,
        above / name,
    };
    const auto found = std::ranges::find_if(candidates, os::is_plain_file);
    return found != candidates.end() ? *found : candidates.front();
}

}  // namespace tessolar::engine
