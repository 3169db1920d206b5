#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "updater/releases.h"

namespace tessolar::updater {

/// Downloads the update's installer into `folder`, made anew for this user alone, and verifies it, so that only a
/// release that is what it claims to be is offered. Answers the installer. After a failure nothing is left.
Result<Path> fetch_installer(const Releases& releases, const Update& update, std::string_view public_key,
                             const Path& folder);

/// Verifies the installer once more, as the file may have changed since it was offered, and starts it as a program
/// that outlives this one. After a failure nothing runs.
Result<> start_installer(const Path& installer, const Update& update, std::string_view public_key);

}  // namespace tessolar::updater
