/*
 * Stands in for the main window by keeping its state in plain fields. The program changes them
 * through the MainWindow interface, and a test reads them, or sets them beforehand to describe a
 * screen or to make certain calls fail. Nothing is locked, so a test may only look while the main
 * thread is idle.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/main_window.h"

namespace tessolar::test {

/// A window that does as it is told. Like the real one it belongs to the main thread: look at it once that is idle.
class FakeMainWindow : public desktop::MainWindow {
public:
    bool created = false;
    bool visible = false;
    bool minimized = false;
    bool focused = false;
    /// Every address that it was sent to, the first one included. A test adds those that a page went to by itself.
    std::vector<std::string> urls;

    desktop::Position position{100, 60};
    desktop::Size size{1280, 800};
    config::LogicalSize minimum_size = config::main_window_minimum_size;
    bool maximized = false;
    bool always_on_top = false;
    // The size leaves 1040 of height on a 1920 wide screen. Without a value there is no monitor,
    // and sizes are converted at a scale of 1.
    std::optional<desktop::Monitor> monitor = desktop::Monitor{1.0, {0, 0}, {1920, 1040}};

    // Each makes one call fail with an error; cannot_be_measured affects the position but not the
    // size.
    bool cannot_be_created = false;
    bool cannot_be_measured = false;
    bool cannot_stay_on_top = false;

    Result<> create(const std::string& url, bool starts_visible) override {
        // Refuses before anything changes, so a failed creation leaves no window and no address.
        TRY(unless(cannot_be_created));
        created = true;
        visible = starts_visible;
        urls.push_back(url);
        return {};
    }
    [[nodiscard]] bool exists() const override { return created; }

    void unminimize() override { minimized = false; }
    void show() override { visible = true; }
    // A hidden or minimized window does not get the focus, so unminimize and show must come first.
    void focus() override { focused = visible && !minimized; }
    void hide() override { visible = focused = false; }

    void navigate(const std::string& url) override { urls.push_back(url); }
    // Needs at least one address, so create or navigate must have run before.
    [[nodiscard]] std::string current_url() const override { return urls.back(); }

    [[nodiscard]] Result<desktop::Position> outer_position() const override {
        TRY(unless(cannot_be_measured));
        return position;
    }
    [[nodiscard]] Result<desktop::Size> inner_size() const override { return size; }
    [[nodiscard]] bool is_maximized() const override { return maximized; }
    [[nodiscard]] std::optional<desktop::Monitor> current_monitor() const override { return monitor; }

    Result<> set_minimum_size(config::LogicalSize minimum) override {
        minimum_size = minimum;
        return {};
    }
    Result<> set_logical_size(config::LogicalSize logical) override {
        size = {physical(logical.width), physical(logical.height)};
        return {};
    }
    Result<> set_always_on_top(bool on) override {
        // Only switching it on can be refused; switching it off still works.
        TRY(unless(on && cannot_stay_on_top));
        always_on_top = on;
        return {};
    }
    void set_inner_size(desktop::Size wanted) override { size = wanted; }
    void set_outer_position(desktop::Position wanted) override { position = wanted; }
    void set_maximized(bool on) override { maximized = on; }

private:
    // Fails when the flag is set, so TRY leaves the calling method before it changes anything.
    static Result<> unless(bool refused) {
        if (refused) return fail("The window system refuses.");
        return {};
    }

    // Turns a logical length into pixels, rounded to the nearest: 1280 at a scale of 1.5 gives
    // 1920, and 801 at 1.25 gives 1001.
    [[nodiscard]] std::uint32_t physical(int logical) const {
        return static_cast<std::uint32_t>(std::lround(logical * (monitor ? monitor->scale_factor : 1.0)));
    }
};

}  // namespace tessolar::test
