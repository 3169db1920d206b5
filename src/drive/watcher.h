#pragma once

#include "drive/launch.h"

namespace tessolar::drive {

/// rclone believes a folder's listing for a minute. This starts the thread that keeps asking the service which folders
/// have changed, and has rclone forget those. It ends when the drive is no longer mounted by this launch.
void spawn_drive_watcher(Drive& drive, const Launch& launch);

}  // namespace tessolar::drive
