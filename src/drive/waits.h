#pragma once

#include <concepts>

#include "base/clock.h"
#include "base/signal.h"
#include "base/stop.h"

namespace tessolar::drive {

/// How often the drive's threads look at the drive program, and at whether they are still wanted.
inline constexpr Duration drive_poll_interval = 250ms;

/// Looks at once and then after every `step`, until `done` says so, the limit has passed or the thread is to stop.
/// Answers whether it was `done`.
bool wait_until(Clock& clock, Duration limit, Duration step, std::predicate auto done) {
    const auto deadline = clock.steady_now() + limit;
    while (!done()) {
        if (clock.steady_now() >= deadline || !clock.sleep_for(step)) return false;
    }
    return true;
}

/// Lets `pause` pass between two rounds of a background thread, unless after some `step` it is no longer `wanted`.
void pause_while(Clock& clock, Duration pause, Duration step, std::predicate auto wanted) {
    const auto deadline = clock.steady_now() + pause;
    Signal never;
    while (!stop_requested() && wanted() && clock.steady_now() < deadline) clock.wait_for(never, step);
}

}  // namespace tessolar::drive
