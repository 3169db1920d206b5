#pragma once

#include <array>

#include "base/clock.h"

namespace tessolar::collab {

/// The pauses between the three attempts at sending or fetching one content.
inline constexpr std::array<Duration, 2> transfer_retry_delays{2s, 10s};

/// Repeats `attempt` until `is_settled` accepts its result or the attempts are used up, and answers the last result.
template <class Attempt, class Settled>
auto with_retries(Clock& clock, const Attempt& attempt, const Settled& is_settled) {
    auto result = attempt();
    for (const auto delay : transfer_retry_delays) {
        if (is_settled(result) || !clock.sleep_for(delay)) break;
        result = attempt();
    }
    return result;
}

}  // namespace tessolar::collab
