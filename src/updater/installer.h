#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace tessolar::updater {

/// Verifies the installer in memory, writes those very bytes into `folder`, made anew for this user alone, and starts
/// them as a program that outlives this one. After a failure nothing runs and nothing is left.
Result<> start_installer(std::string_view bytes, std::string_view signature, std::string_view public_key,
                         const std::filesystem::path& folder);

}  // namespace tessolar::updater
