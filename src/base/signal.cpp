#include "base/signal.h"

#include <utility>

#include "base/stop.h"

namespace tessolar {

void Signal::raise() {
    // Notified under the lock, because the waiter may destroy the signal as soon as it sees it raised.
    const std::scoped_lock lock(mutex_);
    raised_ = true;
    changed_.notify_all();
}

bool Signal::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, current_stop_token(), [this] { return raised_; });
    return std::exchange(raised_, false);
}

bool Signal::wait_real_time(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, current_stop_token(), limit, [this] { return raised_; });
    return std::exchange(raised_, false);
}

}  // namespace tessolar
