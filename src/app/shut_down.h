#pragma once

#include "updater/update_flow.h"

namespace tessolar::app {

struct Modules;

/// Ends the programs that we have started, for good, and returns when they have ended. From any thread, any number
/// of times.
void stop_drive_and_engine(Modules& app);

/// Has the event loop end. The drive can take seconds to stop, so that happens off the main thread first.
void quit_app(Modules& app);

/// How an update gets the application out of its way.
[[nodiscard]] updater::Handover update_handover(Modules& app);

/// The last thing that the main thread does with the modules; afterwards no thread or task refers to them.
void shut_down(Modules& app);

}  // namespace tessolar::app
