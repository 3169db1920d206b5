#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "os/screen_rect.h"

namespace tessolar::overlay {

using os::ScreenPoint;
using os::ScreenRect;

/// A place inside something that both computers show, from 0 to 1 across it and down it.
struct Fraction {
    double x = 0;
    double y = 0;

    bool operator==(const Fraction&) const = default;
};

/// In pixels, and parts of them.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

/// Positions travel with three decimals.
[[nodiscard]] inline double round3(double number) {
    return std::round(number * 1000) / 1000;
}

/// The nearest place inside the rectangle; 0 in a direction in which it has no extent.
[[nodiscard]] inline Fraction fraction_of(const ScreenRect& rect, ScreenPoint point) {
    const auto along = [](double position, double start, double length) {
        return length > 0 ? round3(std::clamp((position - start) / length, 0.0, 1.0)) : 0.0;
    };
    return {along(point.x, rect.x, rect.width), along(point.y, rect.y, rect.height)};
}

[[nodiscard]] inline Point point_in(const ScreenRect& rect, Fraction at) {
    return {rect.x + rect.width * at.x, rect.y + rect.height * at.y};
}

/// The nearest point in the rectangle or on its edge.
[[nodiscard]] inline Point clamped_to(const ScreenRect& rect, Point point) {
    const auto along = [](double position, double start, double length) {
        return std::min(start + length, std::max(start, position));
    };
    return {along(point.x, rect.x, rect.width), along(point.y, rect.y, rect.height)};
}

/// Live also reports what is scrolled out of sight. An element counts as shown when 60 % of it is.
[[nodiscard]] inline bool is_mostly_inside(const ScreenRect& rect, const ScreenRect& container) {
    const auto shown = intersection(rect, container);
    return shown && static_cast<double>(shown->area()) >= 0.6 * static_cast<double>(rect.area());
}

}  // namespace tessolar::overlay
