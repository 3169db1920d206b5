/*
 * Reads the standard clocks and leaves waiting to `Signal`.
 */
#include "base/clock.h"

#include "base/signal.h"
#include "base/stop.h"

namespace tessolar {

WallTime SystemClock::now() const {
    return std::chrono::system_clock::now();
}

Instant SystemClock::steady_now() const {
    return std::chrono::steady_clock::now();
}

bool SystemClock::sleep_for(Duration pause) {
    // Nothing else can raise this local signal, so the wait ends at the limit or on a stop
    // request.
    Signal never;
    never.wait_real_time(pause);
    return !stop_requested();
}

bool SystemClock::wait_for(Signal& signal, Duration limit) {
    return signal.wait_real_time(limit);
}

}  // namespace tessolar
