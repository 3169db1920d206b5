#pragma once

#include "os/launch.h"
#include "os/windows/win32.h"

namespace tessolar::os {

struct Spawned {
    Handle process;
    Handle main_thread;
    DWORD id = 0;
};

/// `CreateProcessW` with these creation flags. The program inherits the three streams and no other handle.
Result<Spawned, Error> spawn(const Command& command, const ChildStreams& streams, DWORD flags);

}  // namespace tessolar::os
