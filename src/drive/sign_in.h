#pragma once

// The drive and this computer's sign-in follow each other. Each of these may wait for the drive to stop.

#include <optional>
#include <string>

#include "base/result.h"
#include "drive/drive.h"

namespace tessolar::drive {

/// Call when a sign-in has been stored. A drive that is running on another one starts anew.
void follow_new_sign_in(Drive& drive, bool changed);

/// Takes the drive down until the user asks for it again, and removes the sign-in with the account's cache.
Result<> sign_out_device(Drive& drive);

/// The service has refused `token`, or there was none to use. Stops the drive and signs the computer out, unless a
/// newer sign-in has been stored meanwhile: then the drive starts again. Does nothing for a superseded start.
void handle_drive_sign_in_rejected(Drive& drive, Generation generation, const std::optional<std::string>& token);

}  // namespace tessolar::drive
