#include "base/stamps.h"

#include <algorithm>

#include "base/format.h"

namespace tessolar {
namespace {

Duration since_1970(WallTime time) {
    return std::max(std::chrono::floor<Duration>(time.time_since_epoch()), Duration::zero());
}

std::string time_text(Duration moment) {
    const auto days = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{std::chrono::sys_days(days)};
    const std::chrono::hh_mm_ss time(moment - days);
    return formatted("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

}  // namespace

std::string format_utc_timestamp(WallTime time) {
    return time_text(since_1970(time));
}

std::string Stamps::next_stamp() {
    const auto last = last_.lock();
    *last = std::max(since_1970(clock_.now()), *last + 1ms);

    auto stamp = time_text(*last);
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}

}  // namespace tessolar
