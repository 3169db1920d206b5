#pragma once

#include "desktop/support/fake_main_window.h"
#include "desktop/support/main_thread.h"
#include "desktop/support/recording_dialogs.h"
#include "desktop/support/recording_opener.h"
#include "desktop/support/recording_overlay_window.h"
#include "desktop/toolkit.h"

namespace tessolar::test {

class RecordingTrayView : public desktop::TrayView {
public:
    Recorded<desktop::TrayMenu> menus;
    bool cannot_be_created = false;

    Result<> create() override {
        if (cannot_be_created) return fail("There is no notification area.");
        return {};
    }
    void show_menu(const desktop::TrayMenu& menu) override { menus.add(menu); }
};

/// A whole user interface of doubles.
struct FakeToolkit {
    FakeMainWindow main_window;
    RecordingTrayView tray;
    RecordingDialogs dialogs;
    RecordingOpener opener;
    RecordingOverlayWindow overlay_window;
    /// Last, so that its thread ends before anything that its tasks use.
    MainThread loop;

    [[nodiscard]] desktop::Toolkit toolkit() { return {loop, main_window, tray, dialogs, opener, overlay_window}; }
};

}  // namespace tessolar::test
