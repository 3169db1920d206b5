#pragma once

// A script can neither save a set nor freeze a track, so we press Live's keys as the user would.

#include "base/clock.h"
#include "os/window_system.h"

namespace tessolar::live {

enum class Shortcut { save, freeze };

[[nodiscard]] bool live_in_front(os::WindowSystem& windows);

/// Presses the shortcut only when Live is in front and the user holds nothing, and answers whether it did.
[[nodiscard]] bool press_in_live(os::WindowSystem& windows, Shortcut shortcut);

/// Keeps asking for Live's window to come to the front until the shortcut could be pressed; false when the limit
/// passed first.
[[nodiscard]] bool bring_live_to_front(os::WindowSystem& windows, Clock& clock, Shortcut shortcut, Duration limit);

}  // namespace tessolar::live
