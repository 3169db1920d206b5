#pragma once

// During live work, a transparent window over Live's shows where the others point and what the followed one works on.
//
//   tree/     reads Live's window, and finds elements in it by point, by name and by a peer's path
//   peers/    what other computers send: pointers, names and spots
//   placing/  turns those into pixels of our own screen
//   layer/    the turn that ties it all together, and the window

#include <atomic>

#include "base/clock.h"
#include "base/signal.h"
#include "base/threads.h"
#include "desktop/overlay_window.h"
#include "link/live_link.h"
#include "live/session/session.h"
#include "os/window_system.h"
#include "overlay/peers/pointer_store.h"
#include "settings/store.h"

namespace tessolar::overlay {

/// What the link's thread, the layer's and the watcher's share.
struct Overlay {
    Clock& clock;
    const settings::Store& settings;
    const live::CurrentSession& session;
    link::LiveLink& link;
    os::WindowSystem& windows;
    desktop::OverlayWindow& window;

    PeerPointers pointers{clock};
    /// When the layer last finished a turn.
    std::atomic<Instant> last_pass = clock.steady_now();
    /// Wakes the watcher, which has nothing to do while the window is hidden.
    Signal window_shown;
};

/// One look of the watcher; answers how long to wait for the next. The window lies on top of everything and the layer
/// may be stuck in a call to Live, so it takes a thread of its own to get the window out of the user's way.
Duration watch_foreground_for_overlay(Overlay& overlay);

void start_overlay_threads(Overlay& overlay, Threads& threads);

}  // namespace tessolar::overlay
