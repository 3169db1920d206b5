#pragma once

// What the overlay page draws. Positions are screen pixels from the corner of Live's window, and a rectangle is
// [x, y, width, height].

#include <cstdint>
#include <string>
#include <vector>

#include "json/record.h"

namespace tessolar::overlay {

struct PointerMark {
    std::string peer;
    std::string name;
    std::uint64_t color = 0;
    double x = 0;
    double y = 0;
    bool down = false;
    /// The page would draw a ring around it; an empty one shows nothing.
    std::vector<std::int64_t> ring{0, 0, 0, 0};
};
constexpr auto describe(json::Tag<PointerMark>) {
    return json::record("PointerMark", json::required("peer", &PointerMark::peer),
                        json::required("name", &PointerMark::name), json::required("color", &PointerMark::color),
                        json::required("x", &PointerMark::x), json::required("y", &PointerMark::y),
                        json::required("down", &PointerMark::down), json::required("ring", &PointerMark::ring));
}

/// The box around what the followed peer works on.
struct RectMark {
    std::string peer;
    std::string name;
    std::uint64_t color = 0;
    std::vector<std::int64_t> rect;
};
constexpr auto describe(json::Tag<RectMark>) {
    return json::record("RectMark", json::required("peer", &RectMark::peer), json::required("name", &RectMark::name),
                        json::required("color", &RectMark::color), json::required("rect", &RectMark::rect));
}

struct Marks {
    std::vector<PointerMark> pointers;
    std::vector<RectMark> boxes;
};

}  // namespace tessolar::overlay
