#pragma once

#include "base/path.h"
#include "base/result.h"

namespace tessolar::engine {

/// The engine that is installed with the program in this folder. When there is none, the place where it belongs, so
/// that starting it fails in the system's own words.
Result<Path> locate_engine(const Path& program_folder);

}  // namespace tessolar::engine
