#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "live/session/session.h"
#include "overlay/peers/peers.h"
#include "overlay/peers/pointer_store.h"
#include "overlay/peers/spot.h"

namespace tessolar::overlay {

/// The element that a peer clicked, by their own path, or what their script says that they work on.
using FollowTarget = std::variant<ElementPath, PeerSpot>;

struct FollowedPeer {
    PeerEntry entry;
    std::vector<FollowTarget> targets;  ///< The likelier first.
};

/// Decides what to mark for the peer whom the user follows. For one thread.
class Follower {
public:
    Follower(const PeerPointers& pointers, const Clock& clock) : pointers_(pointers), clock_(clock) {}

    /// None unless the user follows someone else who is in the room.
    [[nodiscard]] std::optional<FollowedPeer> followed_peer_targets(const live::OverlayView& room);

private:
    struct SeenState {
        json::Value state;
        Instant since;
    };

    Instant unchanged_since(const std::string& peer, const json::Value& state);

    const PeerPointers& pointers_;
    const Clock& clock_;
    json::Map<SeenState> followed_states_;
};

}  // namespace tessolar::overlay
