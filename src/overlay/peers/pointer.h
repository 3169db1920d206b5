#pragma once

// A pointer on its way between two computers: the "ptr" of a "pointer" message.

#include <cstddef>
#include <optional>
#include <string>

#include "json/value.h"
#include "overlay/tree/hit_test.h"

namespace tessolar::overlay {

struct PanePosition {
    std::string name;
    Fraction at;

    bool operator==(const PanePosition&) const = default;
};

[[nodiscard]] inline bool is_pane_name(std::string_view name) {
    constexpr std::size_t most_bytes = 48;
    return !name.empty() && name.size() <= most_bytes;
}

/// One place, told in up to three ways, the most exact first. The receiver uses the best that fits its screen.
struct PeerPointer {
    std::optional<PointerAnchor> anchor;
    std::optional<PanePosition> pane;
    std::optional<Fraction> window;
    bool down = false;  ///< The left mouse button.

    bool operator==(const PeerPointer&) const = default;
};

/// Takes anything. A part that cannot be read is left out, and with all three left out there is no pointer.
[[nodiscard]] std::optional<PeerPointer> parse_peer_pointer(const json::Value& ptr);

/// None stands for a pointer that is not over Live.
[[nodiscard]] json::Value own_pointer_json(const std::optional<PeerPointer>& pointer);

}  // namespace tessolar::overlay
