#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace tessolar::monitoring {

/// For how long the service has asked to be spared which category of report.
class RateLimits {
public:
    /// Takes in an answer: its status, and its headers X-Sentry-Rate-Limits and Retry-After.
    void update(Instant now, int status, const std::optional<std::string>& limits,
                const std::optional<std::string>& retry_after);

    [[nodiscard]] bool is_limited(Instant now, std::string_view category) const;

private:
    void limit(std::string_view category, Instant until);

    /// The empty category stands for all of them.
    std::map<std::string, Instant, std::less<>> limited_until_;
};

}  // namespace tessolar::monitoring
