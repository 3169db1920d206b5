#pragma once

#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/value.h"
#include "live/live.h"
#include "live/records/sounds.h"
#include "live/sounds/context.h"

namespace tessolar::live {

/// A track as audio in the project's sounds.
struct PreparedSound {
    json::Value track;             ///< What the script said of it: name, device, sum and at.
    std::vector<SoundFile> files;  ///< Each once.
    json::Array clips;             ///< Which file plays where.
};

/// Has Live freeze the track and save the set, takes the audio, and puts track and set back as they were, also after
/// a failure. Holds the project's lock meanwhile. One sound at a time: a second one is refused.
Result<PreparedSound> prepare_sound(Live& live, const SoundContext& context, std::string_view track);

}  // namespace tessolar::live
