/*
 * Tries the element, then the pane, then the whole window, and uses the first that gives a point.
 * The pane is looked up once and serves twice: as a fallback, and inside the element step for
 * lanes and partly matched paths. Everything is computed in screen coordinates until the window's
 * corner is subtracted at the end.
 */
#include "overlay/placing/place_pointer.h"

#include <algorithm>

#include "overlay/tree/resolve.h"

namespace tessolar::overlay {
namespace {

/// The peer's place in a pane, with that pane as we show it.
struct OurPane {
    ScreenRect rect;
    Fraction at;
};

std::optional<OurPane> find_pane(const PeerPointer& pointer, const Panes& panes) {
    if (!pointer.pane) return std::nullopt;
    const auto pane = std::ranges::find(panes, pointer.pane->name, &PaneRect::name);
    if (pane == panes.end()) return std::nullopt;
    return OurPane{pane->rect, pointer.pane->at};
}

// Relies on the hit test raising the x of other anchors above 0, so that exactly 0 marks a lane.
bool is_lane_anchor(const PointerAnchor& anchor) {
    if (anchor.path.empty() || anchor.at.x != 0) return false;
    const auto type = anchor.path.back().control_type;
    return type == ControlType::tree || type == ControlType::tree_item;
}

double x_in_lane(const PointerAnchor& anchor, const ResolvedAnchor& row, const OurPane& pane) {
    const auto lane = lane_beside(row.container, pane.rect);
    // Without a bar from the peer or a ruler of our own, the fraction across the pane is applied
    // to the lane: 0.5 gives its middle.
    const double x = anchor.bar && row.ruler ? row.ruler->x_of(*anchor.bar) : point_in(lane, pane.at).x;
    // A bar that is scrolled out of sight ends up at the lane's edge.
    return clamped_to(lane, {x, 0}).x;
}

std::optional<Point> place_by_anchor(UiaContext& ui, const PointerAnchor& anchor, const std::optional<OurPane>& pane) {
    const auto reached = resolve_anchor_path(ui, anchor.path);
    if (!reached) return std::nullopt;
    if (reached->complete) {
        auto point = clamped_to(reached->clip, point_in(reached->rect, anchor.at));
        // An x of 0 would land on the header's left edge, so only y is kept from the row.
        if (pane && is_lane_anchor(anchor)) point.x = x_in_lane(anchor, *reached, *pane);
        return point;
    }

    // The first step is the pane itself. Anything deeper still narrows the place down.
    const auto shown = intersection(reached->rect, reached->clip);
    if (!shown || !pane || reached->matched < 2) return std::nullopt;
    return clamped_to(*shown, point_in(pane->rect, pane->at));
}

}  // namespace

std::optional<Point> place_peer_pointer(UiaContext& ui, const PeerPointer& pointer, const Panes& panes) {
    const auto& window = ui.window_rect();
    const auto pane = find_pane(pointer, panes);

    auto point = pointer.anchor ? place_by_anchor(ui, *pointer.anchor, pane) : std::nullopt;
    if (!point && pane) point = point_in(pane->rect, pane->at);
    if (!point && pointer.window) point = point_in(window, *pointer.window);
    if (!point) return std::nullopt;
    return Point{point->x - window.x, point->y - window.y};
}

}  // namespace tessolar::overlay
