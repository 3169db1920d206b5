#pragma once

// What to do about a sound. An `entry` is what the script lists for one track:
//
//     track, name          its identity in requests, and the name that the user sees
//     from, mine, rev      who offers a sound for it (null: nobody), whether that is the user, and its revision
//     files                the audio of that offer
//     device, kind         its instrument, under two names
//     missing              Live says that this computer lacks the instrument
//     own, here, refused   the script's hints on whether the sound is wanted here

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "live/records/sounds.h"

namespace tessolar::live {

using PluginNames = std::vector<std::string>;

/// Only the letters and digits of a plug-in's name, in lower case: hosts and formats differ in the rest.
[[nodiscard]] std::string normalise_name(std::string_view name);

/// Whether this computer cannot play the track's instrument.
[[nodiscard]] bool lacks_plugin(const json::Value& entry, const PluginNames& missing);

[[nodiscard]] bool is_offered(const json::Value& entry);
[[nodiscard]] bool is_offered_by_another(const json::Value& entry);

/// Whether a new offer goes onto the track without being asked for. `choice` is the user's for this track, if any.
[[nodiscard]] bool should_place(const json::Value& entry, const PluginNames& missing, std::optional<bool> choice);

struct EarlierSound {
    std::string track;
    Shared record;
};

/// The sounds that this computer shared before, on tracks for which nobody offers one now.
[[nodiscard]] std::vector<EarlierSound> shared_sound_tracks(const json::Array& entries, const SharedMap& shared,
                                                            const PluginNames& missing);

}  // namespace tessolar::live
