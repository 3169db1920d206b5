#pragma once

#include <memory>

#include "overlay/support/fake_element.h"

namespace tessolar::test {

/// How one computer shows Live's window. Two of these differ as two users' screens do.
struct LiveLayout {
    os::ScreenRect window;
    std::int32_t header_width = 200;
    std::int32_t row_height = 40;
    std::int32_t scrolled = 0;  ///< How far the track rows are scrolled up.
    double first_bar_x = 50;    ///< From the window's left edge.
    double bar_width = 100;
    /// The device's controls lie in a nameless wrapper, as in another version of Live.
    bool wrapped_devices = false;
};

/// A window in Live's Arrangement view: the Arrangement with its track headers on the right and bar markers, the
/// Device Detail with two devices, the Control bar with the tempo, and a mixer. Tracks: Bass, Keys, and the group
/// Drums holding Kick and Snare.
[[nodiscard]] std::shared_ptr<FakeElement> live_window(const LiveLayout& layout);

/// The first element of that type and name in the window, depth first; throws when there is none.
[[nodiscard]] FakeElement& find(FakeElement& root, os::ControlType type, std::string_view name);

}  // namespace tessolar::test
