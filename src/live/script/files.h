#pragma once

#include "base/path.h"
#include "base/result.h"

namespace tessolar::live {

enum class Installation { done, needs_folder };

/// Puts the bundled script into a User Library, in place of any that is there. Does nothing when the library does
/// not exist. One at a time for one library.
///
/// The installed script's config.json is the user's. However an install ends, a whole copy of it is in the script's
/// folder or in the staging folder beside it, from where the next install takes it.
Result<Installation> install_script_files(const Path& bundled, const Path& library);

}  // namespace tessolar::live
