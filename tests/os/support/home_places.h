#pragma once

#include <string>

#include "base/path.h"
#include "os/places.h"

namespace tessolar::test {

/// The folders of a test computer that keeps everything of its own below `home`, named `computer_name`, whose
/// program's folder is `program_folder`. The running program's file is left unknown.
[[nodiscard]] os::Places places_below(const Path& home, std::string computer_name, Path program_folder);

}  // namespace tessolar::test
