#pragma once

// Live's Arrangement has no elements for its lanes. A place in them is told by the track header at the same height
// and by the bar, which holds on a screen with another zoom and scroll position too.

#include <optional>

#include "overlay/tree/context.h"

namespace tessolar::overlay {

struct BarRuler {
    double origin = 0;  ///< The screen's x of bar 1.
    double scale = 0;   ///< Pixels a bar.

    bool operator==(const BarRuler&) const = default;

    [[nodiscard]] double bar_at(double x) const { return round3((x - origin) / scale) + 1; }
    [[nodiscard]] double x_of(double bar) const { return (bar - 1) * scale + origin; }
};

/// Among the Arrangement's children; null when it shows none.
[[nodiscard]] const ElementRecord* find_track_headers(const ElementRecords& children);

/// The wider side of the Arrangement beside its track headers, or all of it when they leave no room.
[[nodiscard]] ScreenRect lane_beside(const ScreenRect& headers, const ScreenRect& arrangement);

/// Reads the ruler off the bar markers among the Arrangement's children; it takes two different ones.
[[nodiscard]] std::optional<BarRuler> fit_bar_ruler(const ElementRecords& children, const ScreenRect& lane,
                                                    const ScreenRect& headers);

}  // namespace tessolar::overlay
