#pragma once

#include <memory>
#include <string>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/places.h"

namespace tessolar::os {

/// Where another program's file system can be shown to the user. Letters are A to Z, in upper case.
/// Callable from any thread.
class DriveLetters {
public:
    virtual ~DriveLetters() = default;

    /// Whether the driver is there that lets a program be a file system.
    [[nodiscard]] virtual bool driver_installed() const = 0;

    /// The folder at the top of the drive.
    [[nodiscard]] virtual Path root(char letter) const = 0;
    /// How the mounting program is told of the letter.
    [[nodiscard]] virtual std::string mount_point(char letter) const = 0;

    [[nodiscard]] virtual bool in_use(char letter) const = 0;
    /// Asks the file system itself, so it blocks for as long as that does.
    [[nodiscard]] virtual bool can_list(char letter) const = 0;

    /// Makes a free letter ready for mounting.
    virtual Result<void, Error> prepare(char letter) = 0;
    /// Clears away what a mounting program that has ended left behind. A mount that works is not touched.
    virtual void release(char letter) = 0;
};

/// On Windows, drive letters and WinFsp. On Linux, FUSE, and a letter is the folder "drives/LETTER" of `places.data`.
[[nodiscard]] std::unique_ptr<DriveLetters> system_drive_letters(const Places& places);

}  // namespace tessolar::os
