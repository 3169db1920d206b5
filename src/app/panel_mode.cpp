/*
 * Switches the main window between its usual form and a docked panel. Switching on records the
 * placement before it changes anything; switching off takes that record, puts the window back and
 * clears it. Each step that can fail ends the switch there, and the record stays for a later
 * switch off.
 */
#include "app/panel_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace tessolar::app {

namespace {

constexpr config::LogicalSize panel_size{420, 860};
constexpr config::LogicalSize panel_minimum_size{420, 480};

std::uint32_t physical(int logical, double scale_factor) {
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::clamp(std::round(logical * scale_factor), 0.0, most));
}

}  // namespace

Result<> PanelMode::apply_panel_mode(bool on) {
    if (!window_.exists()) return fail("The Tessolar window is not open.");
    if (!(on ? switch_on() : switch_off())) return fail("Could not change the window.");
    return {};
}

Result<> PanelMode::switch_on() {
    // Switching on twice keeps the first record; a second one would hold the panel's own
    // placement.
    if (!panel_placement_) TRY(remember_placement());
    window_.set_maximized(false);
    TRY(window_.set_minimum_size(panel_minimum_size));
    TRY(window_.set_logical_size(panel_size));
    TRY(window_.set_always_on_top(true));
    if (const auto monitor = window_.current_monitor()) dock_to(*monitor);
    return {};
}

Result<> PanelMode::switch_off() {
    TRY(window_.set_always_on_top(false));
    TRY(window_.set_minimum_size(config::main_window_minimum_size));
    // Taken only after the fallible steps, so a failed switch off can be repeated. Without a
    // record the window stays where it is.
    if (const auto before = std::exchange(panel_placement_, std::nullopt)) {
        window_.set_inner_size(before->size);
        window_.set_outer_position(before->position);
        if (before->maximized) window_.set_maximized(true);
    }
    return {};
}

Result<> PanelMode::remember_placement() {
    TRY_ASSIGN(const auto position, window_.outer_position());
    TRY_ASSIGN(const auto size, window_.inner_size());
    panel_placement_ = PanelPlacement{position, size, window_.is_maximized()};
    return {};
}

void PanelMode::dock_to(const desktop::Monitor& monitor) {
    const auto& [scale_factor, origin, area] = monitor;
    const auto width = physical(panel_size.width, scale_factor);
    const auto height = std::min(physical(panel_size.height, scale_factor), area.height);
    // At scale 1.5 the panel is 630 pixels wide, so an area of 1920 leaves 1290 to its left. The
    // inner minimum gives 0 on a narrower area, where the unsigned subtraction would wrap.
    const auto room_to_the_left = static_cast<std::int32_t>(area.width - std::min(width, area.width));
    window_.set_inner_size({width, height});
    window_.set_outer_position({origin.x + room_to_the_left, origin.y});
}

}  // namespace tessolar::app
