#pragma once

#include <cstdint>

namespace tessolar::desktop {

// Everything here is in physical pixels.

struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Position&) const = default;
};

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const Size&) const = default;
};

struct Monitor {
    double scale_factor = 1.0;
    /// The screen without the taskbar.
    Position work_area_origin;
    Size work_area_size;
};

}  // namespace tessolar::desktop
