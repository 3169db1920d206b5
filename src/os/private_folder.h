#pragma once

// A place for a program that is about to be run, where no other user can swap it for another.

#include <filesystem>

#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

/// Creates a new folder that only this user can look into and write. Fails when the name is taken.
Result<void, Error> create_private_folder(const std::filesystem::path& folder);

/// Lets this user run the file. Windows goes by the file's name, so nothing changes there.
Result<void, Error> make_runnable(const std::filesystem::path& file);

}  // namespace tessolar::os
