#pragma once

#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "live/live.h"

namespace tessolar::live {

/// Puts the track's shared sound on it or takes it off. The choice holds for later offers of this live work too.
Result<> sound_use_body(Live& live, std::string_view project_id, std::string_view track, bool on);

/// Fetches what the project lacks of an offered sound and has the script place it, unless the offer has been replaced
/// or turned down meanwhile.
Result<> use_shared_sound(Live& live, std::string_view project_id, const Path& folder, const json::Value& entry);

}  // namespace tessolar::live
