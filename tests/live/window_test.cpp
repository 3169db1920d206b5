#include "live/window.h"

#include <gmock/gmock.h>

#include "base/support/test_clock.h"
#include "os/support/fake_window_system.h"

namespace tessolar::live {
namespace {

using test::FakeWindowSystem;

TEST(LiveWindow, TheFirstOfLivesLargestWindowsIsBroughtToTheFront) {
    test::TestClock clock;
    FakeWindowSystem windows;
    windows.in_front = windows.open("browser.exe", 900);
    windows.open(FakeWindowSystem::live_program, 100);
    const auto main_window = windows.open(FakeWindowSystem::live_program, 500);
    windows.open(FakeWindowSystem::live_program, 500);

    EXPECT_TRUE(bring_live_to_front(windows, clock, Shortcut::freeze, 10s));

    EXPECT_EQ(windows.in_front, main_window);
    EXPECT_THAT(windows.pressed.copy(), testing::ElementsAre(FakeWindowSystem::freeze_keys));
}

TEST(LiveWindow, NoKeyIsPressedWithoutLiveOrWhileTheUserHoldsOne) {
    test::TestClock clock;
    FakeWindowSystem windows;
    const Instant start = clock.steady_now();

    windows.in_front = windows.open("Ableton Index.exe");
    EXPECT_FALSE(bring_live_to_front(windows, clock, Shortcut::save, 10s));
    windows.open(FakeWindowSystem::live_program);
    windows.user_holds_a_key = true;
    EXPECT_FALSE(bring_live_to_front(windows, clock, Shortcut::save, 10s));

    EXPECT_EQ(clock.since(start), 20s);
    EXPECT_THAT(windows.pressed.copy(), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::live
