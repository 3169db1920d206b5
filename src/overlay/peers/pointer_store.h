#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/guarded.h"
#include "json/value.h"
#include "overlay/peers/peers.h"
#include "overlay/peers/pointer.h"

namespace tessolar::overlay {

struct PointerSnapshot {
    PeerEntry owner;
    PeerPointer pointer;
};

/// The element on which a peer last pressed the button.
struct Click {
    ElementPath path;
    Instant at;
};

/// More than any room holds. The ids come from other computers, and nothing prunes them while nobody is drawn.
constexpr std::size_t most_remembered_peers = 64;

/// Where each peer points. The link's thread writes it and the layer's reads it; its lock is a leaf.
class PeerPointers {
public:
    explicit PeerPointers(const Clock& clock) : clock_(clock) {}

    /// Takes a "pointer" message of the script, whatever it holds.
    void store_peer_pointer(const json::Value& message);

    /// The pointers of these peers, in their order. Forgets everyone else, and whoever has been silent for a minute.
    [[nodiscard]] std::vector<PointerSnapshot> snapshot_peer_pointers(const std::vector<PeerEntry>& peers);

    [[nodiscard]] std::optional<Click> last_click(std::string_view peer) const;

private:
    struct PointerEntry {
        std::optional<PeerPointer> pointer;
        Instant stored_at;
        std::optional<Click> click;
        /// Whether `click` is of a press that still goes on, so that dragging does not move it.
        bool click_is_held = false;
    };

    const Clock& clock_;
    Guarded<json::Map<PointerEntry>> peer_pointers_;
};

}  // namespace tessolar::overlay
