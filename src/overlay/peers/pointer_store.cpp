/*
 * Keeps the latest pointer of each peer and the element they last pressed. Messages update an
 * entry under the lock, and the snapshot both reads the entries and clears out the stale ones. A
 * click outlives the release of the button and goes when its entry does.
 */
#include "overlay/peers/pointer_store.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tessolar::overlay {
namespace {

constexpr Duration longest_silence = 60s;

/// Makes room for one more peer by forgetting the one heard from longest ago.
template <class Entries>
void make_room_for(Entries& entries, std::string_view peer) {
    // A peer already in the map reuses their entry, so nobody has to go for them.
    if (entries.size() < most_remembered_peers || entries.contains(peer)) return;
    entries.erase(std::ranges::min_element(entries, {}, [](const auto& entry) { return entry.second.stored_at; }));
}

}  // namespace

void PeerPointers::store_peer_pointer(const json::Value& message) {
    if (!message["peer"].is_string() || !message.contains("ptr")) return;
    // Parsing comes before the lock, so the other thread does not wait for it.
    auto pointer = parse_peer_pointer(message["ptr"]);
    const Instant now = clock_.steady_now();

    const auto entries = peer_pointers_.lock();
    make_room_for(*entries, message["peer"].text());
    auto& entry = (*entries)[message["peer"].text()];
    if (!pointer || !pointer->down) {
        entry.click_is_held = false;
    } else if (pointer->anchor && !entry.click_is_held) {
        // The first message of a press that has an anchor sets the click: pressing on one element
        // and dragging to another keeps the first until a release arrives. The path is copied
        // because the pointer is moved away below.
        entry.click = Click{pointer->anchor->path, now};
        entry.click_is_held = true;
    }
    entry.pointer = std::move(pointer);
    entry.stored_at = now;
}

std::vector<PointerSnapshot> PeerPointers::snapshot_peer_pointers(const std::vector<PeerEntry>& peers) {
    std::set<std::string_view> listed;
    for (const auto& peer : peers) listed.insert(peer.peer);
    const Instant now = clock_.steady_now();

    const auto entries = peer_pointers_.lock();
    std::erase_if(*entries, [&](const auto& entry) {
        return !listed.contains(entry.first) || now - entry.second.stored_at >= longest_silence;
    });

    std::vector<PointerSnapshot> snapshots;
    for (const auto& peer : peers) {
        const auto entry = entries->find(peer.peer);
        if (entry == entries->end()) continue;
        // An entry without a pointer is kept for its click but yields no snapshot.
        if (const auto& pointer = entry->second.pointer) snapshots.push_back({peer, *pointer});
    }
    return snapshots;
}

std::optional<Click> PeerPointers::last_click(std::string_view peer) const {
    const auto entries = peer_pointers_.lock();
    const auto entry = entries->find(peer);
    return entry == entries->end() ? std::nullopt : entry->second.click;
}

}  // namespace tessolar::overlay
