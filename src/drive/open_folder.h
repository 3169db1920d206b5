#pragma once

#include <string_view>

#include "base/result.h"
#include "desktop/opener.h"
#include "drive/mount_state.h"
#include "settings/store.h"

namespace tessolar::drive {

/// Shows the drive, or a folder at its top, in the file manager. Does nothing unless the drive is mounted.
Result<> open_drive_folder(const MountState& state, const settings::Store& settings, desktop::Opener& opener,
                           std::string_view sub_folder = {});

}  // namespace tessolar::drive
