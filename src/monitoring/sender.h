#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/signal.h"
#include "base/threads.h"
#include "http/client.h"
#include "json/value.h"
#include "monitoring/endpoint.h"
#include "monitoring/rate_limits.h"

namespace tessolar::monitoring {

struct Report {
    enum class Kind { event, session };

    Kind kind = Kind::event;
    json::Value payload;
    /// Called on the sending thread once the service has taken the report, or refused it for good.
    std::function<void()> on_settled{};
};

/// Posts reports, each in an envelope of its own, from a thread that runs while there are any. One that finds the
/// queue full, is rate-limited or cannot be delivered is dropped: reports must never get in the user's way.
class Sender {
public:
    static constexpr std::size_t queue_limit = 30;

    Sender(Endpoint endpoint, const http::Options& options, Clock& clock);

    /// From any thread; never waits.
    void send(Report report);
    /// Forgets what has not left yet.
    void discard_pending();
    /// Waits until everything has left, for at most `limit`. From one thread at a time.
    void flush(Duration limit);

private:
    struct Queue {
        std::deque<Report> reports;
        bool is_sending = false;
    };

    std::optional<Report> take_next();
    void post(const Report& report);

    Endpoint endpoint_;
    std::string client_name_;
    http::Client client_;
    Clock& clock_;
    Guarded<Queue> queue_;
    Signal drained_;
    /// The sending thread's own.
    RateLimits limits_;
    /// Last, so that the thread has ended before anything that it uses goes.
    Threads threads_;
};

}  // namespace tessolar::monitoring
