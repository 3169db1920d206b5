#pragma once

#include "base/clock.h"
#include "base/signal.h"
#include "base/threads.h"
#include "os/process.h"

namespace tessolar::engine {

/// The longest that the engine may take over one request.
inline constexpr std::chrono::seconds engine_timeout = 600s;

/// Ends a process when the time is up or the calling thread is asked to stop, which releases that thread from the
/// process's pipes.
class Watchdog {
public:
    Watchdog(Clock& clock, os::Child& child);

    /// Calls the watch off. True when the time had already run out.
    [[nodiscard]] bool finish();

private:
    Signal finished_;
    bool timed_out_ = false;
    ScopedThread thread_;
};

}  // namespace tessolar::engine
