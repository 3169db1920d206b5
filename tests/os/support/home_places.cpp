/*
 * Builds the paths of a test computer out of one home folder.
 */
#include "os/support/home_places.h"

#include <utility>

namespace tessolar::test {

// Only names the folders and creates none of them. The program folder is taken as given and need
// not lie below home.
os::Places places_below(const Path& home, std::string computer_name, Path program_folder) {
    return {.profile = home,
            .documents = home / "Documents",
            .config = home / "config",
            .data = home / "data",
            .local_data = home / "local",
            .roaming = home / "roaming",
            .program_data = home / "ProgramData",
            .program_files_x86 = home / "Programs",
            .temporary = home / "tmp",
            .program_folder = std::move(program_folder),
            .computer_name = std::move(computer_name)};
}

}  // namespace tessolar::test
