/*
 * Runs the overlay on two threads. The layer takes turn after turn until a stop is requested or a
 * turn answers no pause, while the watcher hides the window once the layer's last pass is too old
 * or Live is not in front.
 */
#include "overlay/overlay.h"

#include "live/window.h"
#include "overlay/layer/layer.h"

namespace tessolar::overlay {
namespace {

constexpr Duration watch_interval = 50ms;
constexpr Duration until_shown_again = 1h;
constexpr Duration layer_is_stuck_after = 4s;

void run_overlay_layer(Overlay& overlay) {
    OverlayLayer layer(overlay);
    // Nothing here raises this signal, so the wait below is a plain pause.
    Signal never;
    while (!stop_requested()) {
        const auto pause = layer.take_turn();
        if (!pause) return;
        overlay.clock.wait_for(never, *pause);
    }
}

}  // namespace

Duration watch_foreground_for_overlay(Overlay& overlay) {
    if (!overlay.window.is_visible()) return until_shown_again;
    const bool layer_is_stuck = overlay.clock.since(overlay.last_pass) >= layer_is_stuck_after;
    // The watcher never shows the window again; that is left to others.
    if (layer_is_stuck || !live::live_in_front(overlay.windows)) overlay.window.hide();
    return watch_interval;
}

void start_overlay_threads(Overlay& overlay, Threads& threads) {
    threads.spawn("overlay watcher", [&overlay] {
        run_steps(overlay.clock, [&] { return watch_foreground_for_overlay(overlay); }, &overlay.window_shown);
    });
    threads.spawn("overlay layer", [&overlay] { run_overlay_layer(overlay); });
}

}  // namespace tessolar::overlay
