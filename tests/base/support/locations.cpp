#include "base/support/locations.h"

#include <string>

namespace tessolar::test {
namespace {

/// The build's paths are Linux paths; under Wine they gain the drive letter that stands for the root.
Path on_this_system(std::string_view path) {
    return std::filesystem::absolute(to_path(path)).make_preferred();
}

}  // namespace

Path source_folder() {
    return on_this_system(SOURCE_FOLDER);
}

Path built_program(std::string_view name) {
    return on_this_system(PROGRAM_FOLDER) / to_path(std::string(name) + PROGRAM_SUFFIX);
}

}  // namespace tessolar::test
