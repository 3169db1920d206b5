#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/guarded.h"

namespace tessolar::test {

/// A clock that stands still at 2025-06-01T12:00:00.000Z until it is moved.
///
/// `wait_for` really waits: for its signal, or for the test to move the clock past its limit. `sleep_for` moves the
/// clock and returns at once, unless sleeps are held.
class TestClock final : public Clock {
public:
    WallTime now() const override;
    Instant steady_now() const override;
    bool sleep_for(Duration pause) override;
    bool wait_for(Signal& signal, Duration limit) override;

    void advance(Duration step);
    /// Sets the calendar alone, as a user would.
    void set_wall_time(WallTime time);

    /// Makes every thread but the test's own sleep until the clock is moved.
    void hold_sleeps(bool hold = true) { holds_sleeps_ = hold; }

    /// How many threads are waiting for a moment that has not come, just now.
    [[nodiscard]] std::size_t waiters() const;
    /// Returns once that many threads are waiting for a moment that has not come; false when they never do.
    [[nodiscard]] bool await_waiters(std::size_t count = 1) const;

    /// Every pause that `sleep_for` was asked for, in order.
    std::vector<Duration> sleeps() const { return state_.lock()->sleeps; }

private:
    struct State {
        Instant steady = Instant(24h);
        WallTime wall = std::chrono::sys_days(std::chrono::June / 1 / 2025) + 12h;
        std::vector<Instant> deadlines;
        std::vector<Duration> sleeps;
    };

    Guarded<State> state_;
    std::atomic<bool> holds_sleeps_ = false;
    std::thread::id test_thread_ = std::this_thread::get_id();
};

}  // namespace tessolar::test
