#pragma once

// A location is where the user wants the drive: a letter and a colon, such as "P:".

#include <string>
#include <string_view>

#include "base/result.h"
#include "os/drive_letters.h"

namespace tessolar::drive {

/// The location's letter in upper case. White space around the location does not count.
Result<char> drive_letter_of(std::string_view location);

/// The same, provided that the letter is free.
Result<char> check_mount_target(const os::DriveLetters& letters, std::string_view location);

/// The letters that the user may choose from: the default one first, then the others from D on.
[[nodiscard]] std::string free_drive_letters(const os::DriveLetters& letters);

}  // namespace tessolar::drive
