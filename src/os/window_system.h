#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "os/element_tree.h"
#include "os/screen_rect.h"
#include "os/window_id.h"

namespace tessolar::os {

/// A visible top-level window that no other window owns. A minimised one counts as visible.
struct MainWindow {
    WindowId id = 0;
    std::string program;    ///< The file name of the executable behind it.
    std::int64_t area = 0;  ///< Width times height, in pixels.
};

/// The window that the user works in; for a dialog or a tool window, the one that owns it.
struct FrontWindow {
    WindowId id = 0;
    std::string program;  ///< The file name of the executable behind the window that has the focus.
    ScreenRect rect;
};

struct MousePointer {
    ScreenPoint position;
    WindowId over = 0;  ///< The top-level window under it.
    bool left_button_down = false;
};

enum class Key { control, alt, shift, f, s };

/// Other programs' windows and the user's keyboard and mouse. Safe to use from any thread.
/// A query that the system does not answer counts as "no window".
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    /// The file name of the executable that owns the foreground window.
    virtual std::optional<std::string> foreground_process_image() = 0;

    /// None when it is minimised.
    virtual std::optional<FrontWindow> front_window() = 0;

    /// In the system's order.
    virtual std::vector<MainWindow> main_windows() = 0;

    /// Restores the window if it is minimised and asks for it to come to the front. The system may refuse.
    virtual void bring_to_front(WindowId window) = 0;

    /// Whether the user holds Ctrl, Shift, Alt, a Windows key or a mouse button.
    virtual bool user_input_active() = 0;

    /// Presses the keys in order and releases them in reverse, in whichever window is in front.
    virtual void press(std::span<const Key> keys) = 0;

    virtual std::optional<MousePointer> mouse_pointer() = 0;

    /// The way to read what windows show, for the calling thread. It must not outlive this object.
    virtual Result<std::unique_ptr<ElementTree>> open_element_tree() = 0;
};

/// The desktop that this process runs on. Without one, there are no windows and no key is pressed.
std::unique_ptr<WindowSystem> open_window_system();

/// Lets another process bring its window to the front. Windows grants that only to the process that the user has just
/// started or is working in, which may pass it on.
void yield_foreground();

}  // namespace tessolar::os
