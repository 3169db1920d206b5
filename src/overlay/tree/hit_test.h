#pragma once

#include <optional>

#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// A point of Live's window in terms that another computer's Live understands: a place in an element, or, as a lane
/// anchor, a place in the Arrangement beside a track's header.
struct PointerAnchor {
    /// For a lane anchor the track's header, or the tree of them all where there is no track.
    ElementPath path;
    /// Its x is exactly 0 for a lane anchor, and for no other.
    Fraction at;
    /// How far across the lane. It travels in place of the position in the pane, so a received anchor has none.
    std::optional<double> lane_x;
    /// Counted from 1; only in a lane whose ruler could be read.
    std::optional<double> bar;

    bool operator==(const PointerAnchor&) const = default;
};

/// Describes the point by the smallest element under it. The work is bounded, however large Live's tree is.
[[nodiscard]] std::optional<PointerAnchor> locate_pointer_anchor(UiaContext& ui, ScreenPoint point, Reading reading);

}  // namespace tessolar::overlay
