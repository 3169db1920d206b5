/*
 * Builds the list of the other people in a room from its JSON, skipping the user's own entry and
 * those without a text id, and shortens each name for its tag.
 */
#include "overlay/peers/peers.h"

#include <algorithm>

#include "base/unicode.h"

namespace tessolar::overlay {
namespace {

std::string tag_name(std::string_view full_name) {
    auto word = to_characters(trim_start(full_name));
    // "Blue Fox" becomes "Blue"; a blank name leaves no word and becomes "Someone".
    word.erase(std::ranges::find_if(word, is_white_space), word.end());
    return word.empty() ? "Someone" : from_characters(word);
}

}  // namespace

std::vector<PeerEntry> listed_peers(const live::OverlayView& room) {
    std::vector<PeerEntry> peers;
    for (const auto& listed : room.peers) {
        const auto& id = listed["peer"];
        if (!id.is_string() || (room.me && id == (*room.me)["peer"])) continue;
        peers.push_back({id.text(), tag_name(listed["name"].text()), listed["color"].as_u64().value_or(0)});
    }
    return peers;
}

}  // namespace tessolar::overlay
