#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "desktop/geometry.h"

namespace tessolar::desktop {

/// The transparent layer over Live: no frame, always on top, never focused, not in the taskbar, clicks pass through.
/// It shows the packaged overlay page and goes nowhere else.
///
/// Callable from any thread. Only `open` waits for the main thread; until it has succeeded the others do nothing.
class OverlayWindow {
public:
    virtual ~OverlayWindow() = default;

    /// Builds the window, hidden, in place of any earlier one. Fails when the calling thread is told to stop first.
    virtual Result<> open() = 0;
    /// The system's own name for the window (an HWND, an X11 window), 0 while there is none.
    [[nodiscard]] virtual std::uintptr_t native_handle() const = 0;

    virtual void place(Position position, Size size) = 0;
    /// Shows the window without activating it.
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Follows `show` and `hide` at once, also while the main thread has yet to carry them out.
    [[nodiscard]] virtual bool is_visible() const = 0;

    /// Runs a script in the page.
    virtual void evaluate(std::string script) = 0;
};

}  // namespace tessolar::desktop
