/*
 * Keeps a list of the signals of waiting threads; `notify` raises them, and each waiter then tests
 * its own condition again.
 */
#include "link/changes.h"

#include "base/scope_exit.h"
#include "base/signal.h"
#include "base/stop.h"

namespace tessolar::link {

void Changes::notify() {
    const auto waiters = waiters_.lock();
    for (auto* waiter : *waiters) waiter->raise();
}

bool Changes::wait_for(Clock& clock, Duration limit, const std::function<bool()>& condition) {
    Signal changed;
    // Listed before the first test, so a change just after that test still reaches this signal.
    waiters_.lock()->push_back(&changed);
    // Runs before `changed` is destroyed, and under the lock, so `notify` never meets a dead
    // signal.
    const ScopeExit leave([&] { std::erase(*waiters_.lock(), &changed); });

    const auto start = clock.steady_now();
    while (!condition()) {
        // Measured from the start, so early wake-ups do not extend the limit.
        const auto left = limit - clock.since(start);
        if (left <= 0ms || stop_requested()) return false;
        clock.wait_for(changed, left);
    }
    return true;
}

}  // namespace tessolar::link
