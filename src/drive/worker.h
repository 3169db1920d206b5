#pragma once

#include <string>

#include "drive/manager.h"

namespace tessolar::drive {

struct Drive;

/// Starts the thread that mounts the drive and keeps it mounted. Every outcome becomes the drive's state. The thread
/// ends when it has given up, or its generation is over.
void spawn_mount_worker(Drive& drive, Generation generation, const std::string& location);

}  // namespace tessolar::drive
