#pragma once

// Turning the drive on and off. The choice is remembered for the next start of the application. All but the last
// of these can take seconds, and are not for the main thread.

#include <string_view>

#include "base/result.h"
#include "drive/drive.h"

namespace tessolar::drive {

/// Clears away what an interrupted purge left, and starts the drive for a computer that was `signed_in` at launch,
/// unless the user has dismounted it.
void start_drive_at_launch(Drive& drive, bool signed_in);

/// Moves the drive to this location, and waits for it to be mounted or in trouble. A location that cannot be used
/// leaves a running drive alone. After any later failure the drive may still be trying.
Result<> mount_at_location(Drive& drive, std::string_view location);

/// The drive is stopped even when this fails.
Result<> dismount_drive(Drive& drive);

/// The tray's item. It leads to the setup page when nobody is signed in, and has no way to report a failure.
void toggle_mount(Drive& drive);

/// Shows the drive, or a folder at its top, in the file manager. Does nothing unless the drive is mounted.
Result<> open_drive_folder(Drive& drive, std::string_view sub_folder = {});

}  // namespace tessolar::drive
