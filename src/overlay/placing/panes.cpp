/*
 * Takes the groups directly under the window's root as its panes and, among those with a name fit
 * for sending, picks the one a point falls in.
 */
#include "overlay/placing/panes.h"

#include <utility>

namespace tessolar::overlay {

Panes read_panes(UiaContext& ui) {
    Panes panes;
    for (auto& child : ui.element_snapshots_at_path({})) {
        if (child.step.control_type == ControlType::group) panes.push_back({std::move(child.name), child.rect});
    }
    return panes;
}

std::optional<PanePosition> own_pane_position(ScreenPoint point, const Panes& panes) {
    const PaneRect* smallest = nullptr;
    for (const auto& pane : panes) {
        if (!is_pane_name(pane.name) || !pane.rect.contains(point)) continue;
        // The strict comparison keeps the earlier of two panes with equal area.
        if (smallest == nullptr || pane.rect.area() < smallest->rect.area()) smallest = &pane;
    }
    if (smallest == nullptr) return std::nullopt;
    return PanePosition{smallest->name, fraction_of(smallest->rect, point)};
}

}  // namespace tessolar::overlay
