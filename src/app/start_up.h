#pragma once

#include "base/result.h"

namespace tessolar::app {

struct Modules;

/// Opens the main window on the right page, builds the tray and starts the background work. It waits for nothing
/// but the settings and the credential store.
Result<> start_up(Modules& app);

}  // namespace tessolar::app
