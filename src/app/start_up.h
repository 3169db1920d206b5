#pragma once

#include "base/result.h"
#include "settings/settings.h"

namespace tessolar::app {

struct Modules;

/// What the start has read before it opens the main window, for the steps that come once the page shows.
struct StartValues {
    settings::Settings stored;
    bool signed_in = false;
};

/// Takes up what the last run left, and opens the main window on the right page. It waits for nothing but the
/// settings, the credential store and the projects' records.
Result<StartValues> open_main_window(Modules& app);

/// The rest of the start: builds the tray and starts the background work.
Result<> finish_start_up(Modules& app, const StartValues& start);

}  // namespace tessolar::app
