#include "app/panel_mode.h"

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "desktop/support/fake_main_window.h"

namespace tessolar::test {
namespace {

using desktop::Position;
using desktop::Size;

struct Panel : testing::Test {
    Panel() { window.created = true; }

    void expect_normal_window() const {
        EXPECT_EQ(window.position, (Position{100, 60}));
        EXPECT_EQ(window.size, (Size{1280, 800}));
        EXPECT_EQ(window.minimum_size, (config::LogicalSize{800, 560}));
        EXPECT_FALSE(window.always_on_top);
    }

    FakeMainWindow window;
    app::PanelMode panel{window};
};

TEST_F(Panel, DocksAtTheRightEdgeOfItsMonitor) {
    struct Case {
        desktop::Monitor monitor;
        Position position;
        Size size;
    };
    for (const auto& [monitor, position, size] : {
             Case{{1.0, {0, 0}, {1920, 1040}}, {1500, 0}, {420, 860}},
             Case{{1.5, {0, 0}, {2560, 1400}}, {1930, 0}, {630, 1290}},
             Case{{2.0, {0, 0}, {1280, 1000}}, {440, 0}, {840, 1000}},
             Case{{1.125, {-1920, 40}, {1920, 1040}}, {-473, 40}, {473, 968}},
             Case{{1.0, {10, 0}, {400, 900}}, {10, 0}, {420, 860}},
         }) {
        window.monitor = monitor;
        must(panel.apply_panel_mode(true));
        EXPECT_EQ(window.position, position) << monitor.scale_factor;
        EXPECT_EQ(window.size, size) << monitor.scale_factor;
    }
    EXPECT_TRUE(window.always_on_top);
    EXPECT_EQ(window.minimum_size, (config::LogicalSize{420, 480}));
}

TEST_F(Panel, GoesBackToThePlacementFromBeforeTheFirstSwitch) {
    window.maximized = true;
    must(panel.apply_panel_mode(true));
    must(panel.apply_panel_mode(true));
    EXPECT_FALSE(window.maximized);

    must(panel.apply_panel_mode(false));
    expect_normal_window();
    EXPECT_TRUE(window.maximized);

    window.position = {7, 7};
    must(panel.apply_panel_mode(false));
    EXPECT_EQ(window.position, (Position{7, 7}));
}

TEST_F(Panel, AFailureChangesNothingOrCanBeUndone) {
    window.cannot_be_measured = true;
    EXPECT_EQ(failure_of(panel.apply_panel_mode(true)), "Could not change the window.");
    expect_normal_window();

    window.cannot_be_measured = false;
    window.cannot_stay_on_top = true;
    EXPECT_EQ(failure_of(panel.apply_panel_mode(true)), "Could not change the window.");
    must(panel.apply_panel_mode(false));
    expect_normal_window();

    window.created = false;
    EXPECT_EQ(failure_of(panel.apply_panel_mode(false)), "The Tessolar window is not open.");
}

}  // namespace
}  // namespace tessolar::test
