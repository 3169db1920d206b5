/*
 * Writes moments in UTC to the millisecond and issues stamps that keep increasing. A new stamp is
 * the latest of the clock's time, the moment after the last stamp and the moment after a given
 * earlier one. The last moment stays locked from reading to writing, so threads that share one
 * `Stamps` get different stamps.
 */
#include "base/stamps.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/format.h"
#include "base/text.h"

namespace tessolar {
namespace {

Duration since_1970(WallTime time) {
    return std::max(std::chrono::floor<Duration>(time.time_since_epoch()), Duration::zero());
}

std::string time_text(Duration moment) {
    // Whole days become the date and the rest the time of day: 90,061,001 ms is 1970-01-02 at
    // 01:01:01.001.
    const auto days = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{std::chrono::sys_days(days)};
    const std::chrono::hh_mm_ss time(moment - days);
    return formatted("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

int number_in(std::string_view text) {
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// The moment of a stamp, as far as the calendar allows.
std::optional<Duration> moment_of(std::string_view stamp) {
    // This check comes first because it fixes the length that the `substr` calls rely on and
    // leaves only digits for `number_in`.
    if (!is_stamp(stamp)) return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t length) { return number_in(stamp.substr(at, length)); };
    const std::chrono::year_month_day date{std::chrono::year(part(0, 4)), std::chrono::month(part(4, 2)),
                                           std::chrono::day(part(6, 2))};
    // The form admits any digits, so 20240230 gets this far and is refused here as no real date.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(part(9, 2)) +
           std::chrono::minutes(part(11, 2)) + std::chrono::seconds(part(13, 2)) +
           std::chrono::milliseconds(part(16, 3));
}

std::string stamp_text(Duration moment) {
    auto stamp = time_text(moment);
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}

}  // namespace

bool is_stamp(std::string_view text) {
    // A "0" stands for any digit and the other characters for themselves. `equal` also compares
    // the lengths.
    constexpr std::string_view form = "00000000T000000.000Z";
    return std::ranges::equal(text, form,
                              [](char c, char like) { return like == '0' ? is_ascii_digit(c) : c == like; });
}

std::string format_utc_timestamp(WallTime time) {
    return time_text(since_1970(time));
}

std::string Stamps::next_stamp() {
    return next_stamp_after("");
}

std::string Stamps::next_stamp_after(std::string_view earlier) {
    // With the clock at 12.000 s and the last stamp at 12.005 s, the next is 12.006 s. An
    // `earlier` that is no stamp, such as the empty one from `next_stamp`, yields no moment to
    // surpass.
    const auto last = last_.lock();
    *last = std::max({since_1970(clock_.now()), *last + 1ms, moment_of(earlier).value_or(Duration(-1)) + 1ms});
    return stamp_text(*last);
}

}  // namespace tessolar
