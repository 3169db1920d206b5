/*
 * Presses Live's keyboard shortcuts, and brings its main window forward when another program is in
 * front. Both ways of pressing go through press_in_live, so no key is sent unless Live is in front
 * and the user is not busy at that moment. Nothing is kept between calls.
 */
#include "live/window.h"

#include <algorithm>
#include <array>

#include "link/process_watcher.h"

namespace tessolar::live {
namespace {

// Ten turns of 100 ms make one request a second, while the shortcut itself is tried on each turn.
constexpr Duration turn_length = 100ms;
constexpr int turns_between_requests = 10;

std::span<const os::Key> keys_of(Shortcut shortcut) {
    // Static, because the returned span points into these arrays after the call has ended.
    static constexpr std::array save{os::Key::control, os::Key::s};
    static constexpr std::array freeze{os::Key::control, os::Key::alt, os::Key::shift, os::Key::f};
    if (shortcut == Shortcut::save) return save;
    return freeze;
}

/// Live has more windows than one, such as a second screen's. The largest is the main one.
void ask_for_live(os::WindowSystem& windows) {
    auto candidates = windows.main_windows();
    std::erase_if(candidates, [](const os::MainWindow& window) { return !link::is_live_exe_name(window.program); });
    const auto largest = std::ranges::max_element(candidates, {}, &os::MainWindow::area);
    if (largest != candidates.end()) windows.bring_to_front(largest->id);
}

}  // namespace

bool live_in_front(os::WindowSystem& windows) {
    const auto program = windows.foreground_process_image();
    return program && link::is_live_exe_name(*program);
}

bool press_in_live(os::WindowSystem& windows, Shortcut shortcut) {
    if (!live_in_front(windows) || windows.user_input_active()) return false;
    windows.press(keys_of(shortcut));
    return true;
}

bool bring_live_to_front(os::WindowSystem& windows, Clock& clock, Shortcut shortcut, Duration limit) {
    const Instant start = clock.steady_now();
    // The first try comes before any wait, and turn 0 asks for the window at once. While Live is
    // in front but the user is typing, the loop only waits. A limit of zero still allows one try,
    // and a sleep that answers false ends the wait early.
    for (int turn = 0; !press_in_live(windows, shortcut); ++turn) {
        if (turn % turns_between_requests == 0 && !live_in_front(windows)) ask_for_live(windows);
        if (clock.since(start) >= limit || !clock.sleep_for(turn_length)) return false;
    }
    return true;
}

}  // namespace tessolar::live
