#pragma once

// What every sound operation begins and ends with.

#include <string>
#include <string_view>

#include "base/result.h"
#include "live/live.h"

namespace tessolar::live {

/// A project that is in live work.
struct SoundContext {
    std::string project_id;
    Path folder;
    Path set;
};
Result<SoundContext> sound_context(Live& live, std::string_view project_id);

/// The plug-ins of the project that this computer lacks. The engine is asked once in each live work; when it cannot
/// tell, none count as lacking.
[[nodiscard]] PluginNames plugin_missing_for_sound(Live& live, const Path& folder);

/// Shows the web application what is being done for the track's sound.
void set_sound_state(Live& live, std::string_view track, std::string_view work);

/// Shows that nothing more is being done, and how it ended. Hands the outcome on.
Result<> finish_sound_work(Live& live, std::string_view track, Result<> outcome);

/// Shows the session's sounds again, with what is known of them now.
void publish_sound_states(Live& live);

}  // namespace tessolar::live
