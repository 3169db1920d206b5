#pragma once

#include <functional>
#include <vector>

#include "base/clock.h"
#include "base/guarded.h"

namespace tessolar::link {

/// Lets any number of threads wait for something that the script is yet to say.
class Changes {
public:
    /// Has every waiting thread look at its condition again.
    void notify();

    /// False when the limit passed, or the thread was asked to stop, before the condition held.
    bool wait_for(Clock& clock, Duration limit, const std::function<bool()>& condition);

private:
    Guarded<std::vector<Signal*>> waiters_;
};

}  // namespace tessolar::link
