#pragma once

// Where Live looks for Remote Scripts, and where ours is.

#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "os/places.h"

namespace tessolar::live {

[[nodiscard]] Path default_user_library(const os::Places& places);

/// Passes an existing folder named "User Library", given by its absolute path.
Result<> check_user_library_folder(const Path& folder);

[[nodiscard]] Path remote_scripts_dir(const Path& library);
[[nodiscard]] Path installed_script_dir(const Path& library);
/// Where an install gathers the new copy before it takes the installed one's place.
[[nodiscard]] Path staging_script_dir(const Path& library);

/// The copy of the script that comes with the program. A program that was built but not installed has none, and uses
/// the copy in the checkout's live-script folder, whether or not it is there.
[[nodiscard]] Path bundled_script_dir(const os::Places& places);

[[nodiscard]] bool holds_script(const Path& folder);

/// The script folders that each version of Live has of its own, outside the User Library. They need not exist.
[[nodiscard]] std::vector<Path> live_user_script_dirs(const os::Places& places);

}  // namespace tessolar::live
