/*
 * Opens the window system with DISPLAY unset and checks that it still yields a usable object,
 * whose commands do nothing and whose questions get empty answers.
 */
#include <gtest/gtest.h>

#include <array>

#include "os/support/scoped_variable.h"
#include "os/window_system.h"

namespace tessolar::os {
namespace {

TEST(WindowSystem, WithoutADisplayThereAreNoWindows) {
    const test::ScopedVariable display("DISPLAY", std::nullopt);
    const auto windows = open_window_system();

    windows->bring_to_front(1);
    windows->press(std::array{Key::control, Key::s});

    EXPECT_EQ(windows->foreground_process_image(), std::nullopt);
    EXPECT_TRUE(windows->main_windows().empty());
    EXPECT_FALSE(windows->user_input_active());
}

}  // namespace
}  // namespace tessolar::os
