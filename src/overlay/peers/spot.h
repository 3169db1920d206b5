#pragma once

// What a peer's script says that its user works on.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "json/value.h"

namespace tessolar::overlay {

struct TrackSpot {
    bool operator==(const TrackSpot&) const = default;
};

struct Scene {
    std::uint64_t number = 0;
    std::string name;

    bool operator==(const Scene&) const = default;
};

struct ClipSpot {
    std::string clip;
    std::optional<Scene> scene;  ///< Only for a clip in the Session.

    bool operator==(const ClipSpot&) const = default;
};

/// A device, or one of its controls.
struct DeviceSpot {
    std::string device;
    std::optional<std::string> control;

    bool operator==(const DeviceSpot&) const = default;
};

/// A control of the track's channel strip.
struct MixerSpot {
    std::string control;  ///< As Live's window names it.

    bool operator==(const MixerSpot&) const = default;
};

struct TempoSpot {
    bool operator==(const TempoSpot&) const = default;
};

struct PeerSpot {
    using Kind = std::variant<TrackSpot, ClipSpot, DeviceSpot, MixerSpot, TempoSpot>;

    Kind kind;
    std::string track;
    /// Without it a device is not marked, since the one of that name on our screen may be another track's.
    bool mine = false;

    bool operator==(const PeerSpot&) const = default;
};

/// Reads a peer's "state", whatever it holds.
[[nodiscard]] std::optional<PeerSpot> parse_peer_spot(const json::Value& state);

}  // namespace tessolar::overlay
