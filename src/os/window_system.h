#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessolar::os {

/// The system's handle of a window: an HWND or an X11 window.
using WindowId = std::uintptr_t;

/// A visible top-level window that no other window owns. A minimised one counts as visible.
struct MainWindow {
    WindowId id = 0;
    std::string program;    ///< The file name of the executable behind it.
    std::int64_t area = 0;  ///< Width times height, in pixels.
};

enum class Key { control, alt, shift, f, s };

/// Other programs' windows and the user's keyboard. Safe to use from any thread.
/// A query that the system does not answer counts as "no window".
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    /// The file name of the executable that owns the foreground window.
    virtual std::optional<std::string> foreground_process_image() = 0;

    /// In the system's order.
    virtual std::vector<MainWindow> main_windows() = 0;

    /// Restores the window if it is minimised and asks for it to come to the front. The system may refuse.
    virtual void bring_to_front(WindowId window) = 0;

    /// Whether the user holds Ctrl, Shift, Alt, a Windows key or a mouse button.
    virtual bool user_input_active() = 0;

    /// Presses the keys in order and releases them in reverse, in whichever window is in front.
    virtual void press(std::span<const Key> keys) = 0;
};

/// The desktop that this process runs on. Without one, there are no windows and no key is pressed.
std::unique_ptr<WindowSystem> open_window_system();

}  // namespace tessolar::os
