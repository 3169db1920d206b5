#pragma once

#include <string_view>

#include "base/path.h"

namespace tessolar::test {

/// The top of the checkout.
Path source_folder();

/// A program of this build, by its name without an ending.
Path built_program(std::string_view name);

}  // namespace tessolar::test
