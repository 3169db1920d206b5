#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "config/user_interface.h"
#include "desktop/geometry.h"

namespace tessolar::desktop {

/// The toolkit's main window with its web view. Main thread only; nothing but `exists` is called before `create`.
/// Sizes are those of the client area, positions those of the frame's top-left corner.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    /// Builds the window with the title and sizes of src/config, and starts loading `url`.
    virtual Result<> create(const std::string& url, bool visible) = 0;
    [[nodiscard]] virtual bool exists() const = 0;

    virtual void unminimize() = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void hide() = 0;

    virtual void navigate(const std::string& url) = 0;
    /// The address of the page that is shown, fully percent-encoded.
    [[nodiscard]] virtual std::string current_url() const = 0;

    [[nodiscard]] virtual Result<Position> outer_position() const = 0;
    [[nodiscard]] virtual Result<Size> inner_size() const = 0;
    [[nodiscard]] virtual bool is_maximized() const = 0;
    /// The monitor that holds the window, or the nearest one.
    [[nodiscard]] virtual std::optional<Monitor> current_monitor() const = 0;

    virtual Result<> set_minimum_size(config::LogicalSize size) = 0;
    virtual Result<> set_logical_size(config::LogicalSize size) = 0;
    virtual Result<> set_always_on_top(bool on) = 0;
    virtual void set_inner_size(Size size) = 0;
    virtual void set_outer_position(Position position) = 0;
    virtual void set_maximized(bool on) = 0;
};

}  // namespace tessolar::desktop
