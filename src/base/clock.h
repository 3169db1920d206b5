#pragma once

#include <chrono>

namespace tessolar {

class Signal;

using namespace std::chrono_literals;

using Duration = std::chrono::milliseconds;
/// A moment of the calendar. It jumps when the computer's clock is set.
using WallTime = std::chrono::system_clock::time_point;
/// A moment for measuring how long something takes. It never goes back.
using Instant = std::chrono::steady_clock::time_point;

/// Where all time comes from. Its waits end early when the calling thread is asked to stop.
class Clock {
public:
    virtual ~Clock() = default;

    virtual WallTime now() const = 0;
    virtual Instant steady_now() const = 0;

    /// False when the pause was cut short because the thread is to stop.
    virtual bool sleep_for(Duration pause) = 0;

    /// True when the signal was raised; false when the limit passed or the thread is to stop.
    virtual bool wait_for(Signal& signal, Duration limit) = 0;

    Duration since(Instant then) const { return std::chrono::duration_cast<Duration>(steady_now() - then); }
};

class SystemClock final : public Clock {
public:
    WallTime now() const override;
    Instant steady_now() const override;
    bool sleep_for(Duration pause) override;
    bool wait_for(Signal& signal, Duration limit) override;
};

}  // namespace tessolar
