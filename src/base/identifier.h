#pragma once

#include <string_view>

#include "base/result.h"

namespace tessolar {

/// Passes 1 to 64 ASCII letters, digits and hyphens: a text that is safe as a file name and inside an address.
Result<> check_id(std::string_view id);

}  // namespace tessolar
