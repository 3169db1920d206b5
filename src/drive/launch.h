#pragma once

#include <memory>
#include <string_view>

#include "base/result.h"
#include "drive/drive.h"
#include "drive/rclone/process.h"
#include "settings/account.h"

namespace tessolar::drive {

/// One run of the drive program, with what it was given.
struct Launch {
    Generation generation{};
    char letter = 0;
    settings::DeviceSignIn sign_in;
    std::shared_ptr<DriveProcess> process;
};

/// Checks all that rclone needs, carries the earlier run's cache over, and starts it. The drive appears some time
/// later. It fails in passing while that cache cannot be carried over, since a fresh one would leave behind the files
/// that wait for their upload.
Result<Launch, LaunchFailure> launch_drive_program(Drive& drive, Generation generation, const Path& rclone,
                                                   std::string_view location, const settings::DeviceSignIn& sign_in);

}  // namespace tessolar::drive
