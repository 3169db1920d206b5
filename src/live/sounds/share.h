#pragma once

// Someone who has a track's plug-in shares its sound as audio, for those in the room who have not.

#include <string_view>

#include "base/result.h"
#include "live/live.h"

namespace tessolar::live {

/// Takes as long as Live needs to freeze the track. The session's view shows how far it is.
Result<> sound_share_body(Live& live, std::string_view project_id, std::string_view track);

/// Withdraws the track's sound, also from later live work.
Result<> stop_sound(Live& live, std::string_view project_id, std::string_view track);

}  // namespace tessolar::live
