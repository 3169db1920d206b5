#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tessolar::os {

/// In physical pixels of the whole desktop.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

/// Its right and bottom edges lie outside it. The numbers are another program's and may be anything, so whatever is
/// worked out from them has 64 bits.
struct ScreenRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const ScreenRect&) const = default;

    /// What does not fit 32 bits becomes the nearest number that does.
    [[nodiscard]] static constexpr ScreenRect from_edges(std::int64_t left, std::int64_t top, std::int64_t right,
                                                         std::int64_t bottom) {
        const auto narrow = [](std::int64_t number) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
        };
        return {narrow(left), narrow(top), narrow(right - left), narrow(bottom - top)};
    }

    [[nodiscard]] constexpr std::int64_t right() const { return std::int64_t{x} + width; }
    [[nodiscard]] constexpr std::int64_t bottom() const { return std::int64_t{y} + height; }
    [[nodiscard]] constexpr bool is_empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] constexpr std::int64_t area() const { return is_empty() ? 0 : std::int64_t{width} * height; }

    [[nodiscard]] constexpr bool spans_height(std::int32_t at) const { return y <= at && at < bottom(); }
    [[nodiscard]] constexpr bool contains(ScreenPoint point) const {
        return x <= point.x && point.x < right() && spans_height(point.y);
    }

    [[nodiscard]] constexpr ScreenRect moved_by(std::int64_t across, std::int64_t down) const {
        return from_edges(x + across, y + down, right() + across, bottom() + down);
    }
};

/// None when they share no pixel.
[[nodiscard]] constexpr std::optional<ScreenRect> intersection(const ScreenRect& a, const ScreenRect& b) {
    const auto shared = ScreenRect::from_edges(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.right(), b.right()),
                                               std::min(a.bottom(), b.bottom()));
    if (shared.is_empty()) return std::nullopt;
    return shared;
}

}  // namespace tessolar::os
