/*
 * Finds the followed peer in the room and lists what could be marked for them, drawn from their
 * script's state and their last click. How long the state has stayed the same decides which of the
 * two leads, so that time is remembered per peer from call to call.
 */
#include "overlay/peers/follow.h"

#include <algorithm>
#include <utility>

namespace tessolar::overlay {
namespace {

/// A state that changes this soon after a click is that click's doing, and the click is the more exact of the two.
constexpr Duration echo_of_a_click = 1500ms;

}  // namespace

std::optional<FollowedPeer> Follower::followed_peer_targets(const live::OverlayView& room) {
    if (!room.following) return std::nullopt;
    const auto peers = listed_peers(room);
    const auto entry = std::ranges::find(peers, *room.following, &PeerEntry::peer);
    if (entry == peers.end()) return std::nullopt;

    const auto is_followed = [&](const json::Value& listed) { return listed["peer"] == entry->peer; };
    // This search cannot come up empty, since entry was itself built from a value in room.peers.
    const auto& state = (*std::ranges::find_if(room.peers, is_followed))["state"];
    const Instant since = unchanged_since(entry->peer, state);

    std::vector<FollowTarget> targets;
    if (auto spot = parse_peer_spot(state)) targets.emplace_back(*std::move(spot));
    if (auto click = pointers_.last_click(entry->peer)) {
        // After a click at 10.0 s, a state that changed at 11.2 s leaves the click first; one that
        // changed at 12.0 s puts it behind the spot.
        const bool has_moved_on = since > click->at + echo_of_a_click;
        targets.emplace(has_moved_on ? targets.end() : targets.begin(), std::move(click->path));
    }
    return FollowedPeer{*entry, std::move(targets)};
}

Instant Follower::unchanged_since(const std::string& peer, const json::Value& state) {
    const auto [seen, is_new] = followed_states_.try_emplace(peer);
    // A peer seen for the first time counts as changed just now.
    if (is_new || seen->second.state != state) seen->second = {state, clock_.steady_now()};
    return seen->second.since;
}

}  // namespace tessolar::overlay
