#pragma once

#include <optional>

#include "base/result.h"
#include "desktop/main_window.h"

namespace tessolar::app {

/// Turns the main window into a narrow panel that stays on top at the right edge of its screen, beside Live, and back.
/// Main thread only.
class PanelMode {
public:
    explicit PanelMode(desktop::MainWindow& window) : window_(window) {}

    /// After a failure half-way, switching off still puts the window back where it was.
    Result<> apply_panel_mode(bool on);

private:
    struct PanelPlacement {
        desktop::Position position;
        desktop::Size size;
        bool maximized = false;
    };

    Result<> switch_on();
    Result<> switch_off();
    Result<> remember_placement();
    void dock_to(const desktop::Monitor& monitor);

    desktop::MainWindow& window_;
    /// Where the window was before; there for as long as it is a panel.
    std::optional<PanelPlacement> panel_placement_;
};

}  // namespace tessolar::app
