#pragma once

// Early builds left a test script of another name among the scripts that Live loads.

#include <optional>
#include <vector>

#include "base/path.h"

namespace tessolar::live {

/// The old script in a folder of scripts. A link of its name is somebody else's and does not count.
[[nodiscard]] std::optional<Path> find_old_test_script(const Path& folder);

/// These two only log what they cannot remove.
void remove_library_test_script(const Path& folder);
void remove_old_test_scripts(const std::vector<Path>& folders);

}  // namespace tessolar::live
