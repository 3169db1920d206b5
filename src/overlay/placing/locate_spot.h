#pragma once

#include <cstdint>
#include <optional>

#include "overlay/peers/follow.h"
#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// Which of its two views the user's own Live shows.
enum class LayerView : std::uint8_t { session, arrangement, other };

/// The rectangle of what a peer works on, counted from the corner of Live's window and cut to it. None when we do not
/// show it, or show two things that it could be.
[[nodiscard]] std::optional<ScreenRect> locate_peer_spot(UiaContext& ui, const FollowTarget& target, LayerView view);

}  // namespace tessolar::overlay
