#pragma once

#include <optional>

#include "overlay/peers/pointer.h"
#include "overlay/placing/panes.h"
#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// Where a peer's pointer belongs, counted from the corner of Live's window: on the same element if we show it, else
/// at the same place in the same pane, else at the same place in the window.
[[nodiscard]] std::optional<Point> place_peer_pointer(UiaContext& ui, const PeerPointer& pointer, const Panes& panes);

}  // namespace tessolar::overlay
