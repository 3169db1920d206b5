#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"

namespace tessolar::live {

/// Compares dotted versions piece by piece. A piece that is missing or no number counts as 0.
[[nodiscard]] bool version_at_least(std::string_view a, std::string_view b);

/// The version that the script in this folder declares; nothing when that cannot be read.
[[nodiscard]] std::optional<std::string> read_script_version(const Path& folder);

}  // namespace tessolar::live
