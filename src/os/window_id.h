#pragma once

#include <cstdint>

namespace tessolar::os {

/// The system's handle of a window: an HWND or an X11 window.
using WindowId = std::uintptr_t;

}  // namespace tessolar::os
