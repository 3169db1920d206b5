/*
 * Waits on a thread of its own for the finish signal, and kills the child if the wait ends without
 * it.
 */
#include "engine/watchdog.h"

namespace tessolar::engine {

Watchdog::Watchdog(Clock& clock, os::Child& child)
    : thread_([this, &clock, &child] {
          if (clock.wait_for(finished_, engine_timeout)) return;
          timed_out_ = !stop_requested();
          child.kill();
      }) {}

bool Watchdog::finish() {
    finished_.raise();
    // The thread writes the flag, so it is read only after the join.
    thread_.join();
    return timed_out_;
}

}  // namespace tessolar::engine
