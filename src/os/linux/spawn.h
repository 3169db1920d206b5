#pragma once

#include <sys/types.h>

#include "base/result.h"
#include "os/launch.h"

namespace tessolar::os {

/// Starts the program in a process group of its own and answers its id once it runs.
/// The kernel signals it when the *calling thread* ends, so that thread must stay until the child has gone.
Result<pid_t, Error> spawn_bound(const Command& command, const ChildStreams& streams);

/// Starts the program in a session of its own, as nobody's child, and returns once it runs.
Result<void, Error> spawn_detached(const Command& command, const ChildStreams& streams);

/// Collects an ended child, or waits for it to end.
void reap(pid_t child);

}  // namespace tessolar::os
