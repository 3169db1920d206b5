#pragma once

#include "desktop/dialogs.h"
#include "desktop/event_loop.h"
#include "desktop/main_window.h"
#include "desktop/opener.h"
#include "desktop/overlay_window.h"
#include "desktop/tray_view.h"

namespace tessolar::desktop {

/// All that a user-interface toolkit supplies. Each part outlives the application that is built on it.
struct Toolkit {
    EventLoop& loop;
    MainWindow& main_window;
    TrayView& tray;
    Dialogs& dialogs;
    Opener& opener;
    OverlayWindow& overlay_window;
};

}  // namespace tessolar::desktop
