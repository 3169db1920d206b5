#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/value.h"
#include "live/session/session.h"

namespace tessolar::overlay {

/// A collaborator other than the user.
struct PeerEntry {
    std::string peer;
    std::string name;         ///< One word, to fit on a tag.
    std::uint64_t color = 0;  ///< The overlay page has the colours.

    bool operator==(const PeerEntry&) const = default;
};

/// The others in the room, in its order. Whoever has no id is left out.
[[nodiscard]] std::vector<PeerEntry> listed_peers(const live::OverlayView& room);

}  // namespace tessolar::overlay
