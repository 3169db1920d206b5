#pragma once

#include "app/application.h"
#include "qt/dialogs.h"
#include "qt/event_loop.h"
#include "qt/main_window.h"
#include "qt/opener.h"
#include "qt/overlay_window.h"
#include "qt/tray_view.h"
#include "qt/web_engine.h"

namespace tessolar::qt {

/// The application with Qt's windows around it. Each side knows the other; the windows tell the application nothing
/// until it has created them, and it is destroyed before they are.
struct Program {
    explicit Program(const app::Platform& platform)
        : profile(platform.places.local_data / "web"),
          application(platform, {loop, main_window, tray, dialogs, opener, overlay_window}) {}

    EventLoop loop;
    WebProfile profile;
    MainWindow main_window{profile, application};
    OverlayWindow overlay_window{loop, profile, application};
    TrayView tray{application};
    Dialogs dialogs{loop};
    Opener opener;
    app::Application application;
};

}  // namespace tessolar::qt
