/*
 * Reads a peer's state into one spot: the kind of thing they work on and its track. The kind's
 * text picks a reader, which answers none if a text that it needs is missing. When there is no
 * spot object at all, the selected track is tried instead.
 */
#include "overlay/peers/spot.h"

#include <utility>

namespace tessolar::overlay {
namespace {

using MaybeKind = std::optional<PeerSpot::Kind>;

MaybeKind parse_clip(const json::Value& spot, bool in_session) {
    if (!spot["clip"].is_string()) return std::nullopt;
    ClipSpot clip{spot["clip"].text()};
    const auto scene = spot["scene"].as_u64();
    // Without a scene the clip cannot be looked up in the Session, and its track header is marked
    // instead.
    if (in_session && scene) clip.scene = Scene{*scene, spot["scene_name"].text()};
    return clip;
}

MaybeKind parse_device(const json::Value& spot) {
    if (!spot["device"].is_string()) return std::nullopt;
    return DeviceSpot{spot["device"].text()};
}

MaybeKind parse_parameter(const json::Value& spot) {
    if (!spot["control"].is_string()) return std::nullopt;
    // The device goes first, so a parameter that names one is never taken for a mixer control.
    if (spot["device"].is_string()) return DeviceSpot{spot["device"].text(), spot["control"].text()};

    const auto& mixer = spot["mixer"].text();
    if (mixer == "tempo") return TempoSpot{};
    // These names are matched against the window later, so they have to be spelt as it shows them.
    // A word not listed here falls back to the control's own name.
    if (mixer == "volume") return MixerSpot{"Track Volume"};
    if (mixer == "pan") return MixerSpot{"Track Pan"};
    if (mixer == "cue") return MixerSpot{"Preview/Cue Volume"};
    if (mixer != "send") return MixerSpot{spot["control"].text()};
    if (!spot["send"].is_string()) return std::nullopt;
    return MixerSpot{spot["send"].text()};
}

MaybeKind parse_kind(const json::Value& spot, bool in_session) {
    const auto& kind = spot["kind"].text();
    if (kind == "clip") return parse_clip(spot, in_session);
    if (kind == "device") return parse_device(spot);
    if (kind == "param") return parse_parameter(spot);
    // An unknown or missing kind still marks the track.
    return TrackSpot{};
}

/// A state without a spot may still name a selected track, as the end of a path.
std::optional<PeerSpot> selected_track(const json::Value& state) {
    const auto& path = state["path"].elements();
    // A "track" state whose path ends in "Bass" gives the track "Bass".
    if (state["kind"] != "track" || path.empty() || !path.back().is_string()) return std::nullopt;
    return PeerSpot{TrackSpot{}, path.back().text()};
}

}  // namespace

std::optional<PeerSpot> parse_peer_spot(const json::Value& state) {
    const auto& spot = state["spot"];
    if (!spot.is_object()) return selected_track(state);

    auto kind = parse_kind(spot, state["view"] == "session");
    // Each kind needs a track name, even the tempo, whose search does not use it.
    if (!kind || spot["track"].text().empty()) return std::nullopt;
    return PeerSpot{*std::move(kind), spot["track"].text(), spot["mine"] == true};
}

}  // namespace tessolar::overlay
