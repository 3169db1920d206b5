#pragma once

// The steps of sharing a sound that press keys in Live and then wait for it, which can take minutes.

#include <string_view>

#include "base/result.h"
#include "live/live.h"

namespace tessolar::live {

enum class TrackState : bool { unfrozen, frozen };

/// Brings the track into that state, if it is not in it. `name` is what the user knows the track by.
Result<> freeze_track_in_live(Live& live, std::string_view track, TrackState wanted, std::string_view name);

/// Has Live save the set, and answers whether the file was written in time.
[[nodiscard]] bool wait_for_set_save(Live& live, const Path& set);

}  // namespace tessolar::live
