/*
 * Remembers until when each category of report must be held back, from the headers of the
 * service's answers. update writes the deadlines and is_limited compares them with the given time;
 * expired ones stay in the map without effect.
 */
#include "monitoring/rate_limits.h"

#include <algorithm>
#include <cstdint>

#include "base/text.h"

namespace tessolar::monitoring {

namespace {

constexpr int too_many_requests = 429;

/// Whole or fractional seconds; a minute for anything else.
std::chrono::seconds parse_pause(std::string_view text) {
    // "2.7" gives 2 seconds, and an empty text gives 60.
    const auto whole = trim(text.substr(0, text.find('.')), ascii_white_space);
    return std::chrono::seconds(parse_number<std::uint32_t>(whole).value_or(60));
}

}  // namespace

void RateLimits::update(Instant now, int status, const std::optional<std::string>& limits,
                        const std::optional<std::string>& retry_after) {
    // Retry-After counts only when the detailed header is absent and the status is 429; it then
    // limits all categories.
    if (!limits) {
        if (status == too_many_requests) limit("", now + parse_pause(retry_after.value_or("")));
        return;
    }
    // "60:error;session:organization, 2700::project"
    for (const auto entry : split(*limits, ',')) {
        const auto fields = split(entry, ':');
        if (fields.size() < 2) continue;
        // The first entry above limits "error" and "session" for 60 seconds each. Its third field,
        // the scope, is not looked at.
        for (const auto category : split(fields[1], ';')) limit(category, now + parse_pause(fields[0]));
    }
}

bool RateLimits::is_limited(Instant now, std::string_view category) const {
    return std::ranges::any_of(limited_until_, [&](const auto& entry) {
        // At the deadline itself the category is free again.
        return (entry.first.empty() || entry.first == category) && now < entry.second;
    });
}

void RateLimits::limit(std::string_view category, Instant until) {
    auto& current = limited_until_[std::string(category)];
    // A later answer can lengthen a pause but not shorten it: 10 seconds on top of a running 60
    // change nothing.
    current = std::max(current, until);
}

}  // namespace tessolar::monitoring
