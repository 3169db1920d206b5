#pragma once

#include "collab/collab.h"

namespace tessolar::collab {

/// Asks the service where each project on this computer stands and tells the web application. The tray names the
/// project of the set that is open in Live when that one is behind. Takes no project lock.
void poll_status(Collab& collab);

/// Polls every half minute, beginning half a minute from now.
void start_status_poll(Collab& collab);

}  // namespace tessolar::collab
