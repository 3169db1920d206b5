#include "base/stamps.h"

#include <gtest/gtest.h>

#include "base/support/test_clock.h"

namespace tessolar::test {
namespace {

const WallTime end_of_leap_day = std::chrono::sys_days(std::chrono::March / 1 / 2024) - 1us;

TEST(TimeText, IsCutToMillisecondsAndNeverBefore1970) {
    EXPECT_EQ(format_utc_timestamp(end_of_leap_day), "2024-02-29T23:59:59.999Z");
    EXPECT_EQ(format_utc_timestamp(WallTime(-1h)), "1970-01-01T00:00:00.000Z");
}

TEST(Stamps, IncreaseWhateverTheClockDoes) {
    TestClock clock;
    clock.set_wall_time(end_of_leap_day);
    Stamps stamps(clock);

    EXPECT_EQ(stamps.next_stamp(), "20240229T235959.999Z");
    EXPECT_EQ(stamps.next_stamp(), "20240301T000000.000Z");
    clock.set_wall_time(end_of_leap_day - 1min);
    EXPECT_EQ(stamps.next_stamp(), "20240301T000000.001Z");
    clock.advance(2min);
    EXPECT_EQ(stamps.next_stamp(), "20240301T000059.999Z");
}

TEST(Stamps, FollowAStampOfAnotherRun) {
    TestClock clock;
    clock.set_wall_time(end_of_leap_day - 1h);
    Stamps stamps(clock);

    EXPECT_EQ(stamps.next_stamp_after("20240229T235959.999Z"), "20240301T000000.000Z");
    EXPECT_EQ(stamps.next_stamp_after("20240101T000000.000Z"), "20240301T000000.001Z");
    for (const auto* not_a_stamp : {"", "20240230T000000.000Z", "2024-02-29T23:59:59.999Z", "20240229T235959.999"}) {
        EXPECT_EQ(Stamps(clock).next_stamp_after(not_a_stamp), "20240229T225959.999Z") << not_a_stamp;
    }
}

}  // namespace
}  // namespace tessolar::test
