#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "json/value.h"
#include "live/sounds/rules.h"

namespace tessolar::live {

/// What is being done for a track's sound, and how the last thing failed.
struct SoundStatus {
    std::optional<std::string> state;
    std::optional<std::string> error;
};

/// What a listing of sounds brings that is new.
struct SoundNews {
    bool first = false;   ///< It is the first listing of this live work.
    json::Array changed;  ///< Other people's offers that are new or differ from when they were last seen.
};

/// What this computer knows about the sounds of the current live work. Callable from any thread; its lock is a leaf.
class SoundState {
public:
    void reset_sound_state() { known_.set({}); }

    void set_status(std::string_view track, SoundStatus status);

    /// Whether the user wants to hear the track's shared sound.
    void set_use_choice(std::string_view track, bool on);
    [[nodiscard]] std::optional<bool> use_choice(std::string_view track) const;

    /// None until they have been worked out.
    [[nodiscard]] std::optional<PluginNames> missing_plugins() const { return known_.lock()->missing_plugins; }
    void set_missing_plugins(PluginNames names) { known_.lock()->missing_plugins = std::move(names); }

    /// Gives each of the script's entries the members "work", "error" and "lacks".
    void add_sound_fields(json::Array& entries) const;

    /// Remembers the offers of a listing.
    [[nodiscard]] SoundNews note_offers(const json::Array& entries);

private:
    struct Offer {
        std::int64_t revision = 0;
        bool missing = false;

        bool operator==(const Offer&) const = default;
    };

    /// The maps go by track.
    struct Known {
        std::optional<PluginNames> missing_plugins;
        json::Map<SoundStatus> states;
        json::Map<std::optional<Offer>> seen;
        json::Map<bool> use_choice;
        bool listed_once = false;
    };

    Guarded<Known> known_;
};

}  // namespace tessolar::live
