#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tessolar {

/// A wake-up for one waiting thread. One that is raised while nobody waits ends the next wait at once.
class Signal {
public:
    void raise();

    /// Waits until it is raised and lowers it again; false when the calling thread was asked to stop instead.
    bool wait();

    /// As `wait`, giving up after that much real time. For clocks: everything else uses `Clock::wait_for`.
    bool wait_real_time(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool raised_ = false;
};

}  // namespace tessolar
