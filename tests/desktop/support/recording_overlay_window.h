/*
 * Plays an overlay window without making one: placements and scripts are recorded, and a count of
 * openings and a flag stand for the window's state.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "desktop/overlay_window.h"
#include "desktop/support/recorded.h"

namespace tessolar::test {

class RecordingOverlayWindow : public desktop::OverlayWindow {
public:
    struct Placement {
        desktop::Position position;
        desktop::Size size;

        bool operator==(const Placement&) const = default;
    };
    // Not zero, so that it differs from the answer before the first opening.
    static constexpr std::uintptr_t handle = 0x0BE1;

    Recorded<Placement> placements;
    Recorded<std::string> scripts;
    /// How often `open` has succeeded.
    std::atomic<int> opened = 0;
    std::atomic<bool> cannot_open = false;

    Result<> open() override {
        // Comes before the changes below, so a refused opening leaves count and visibility as they
        // were.
        if (cannot_open) return fail("No window can be made.");
        // Opening again hides a window that was shown.
        visible_ = false;
        ++opened;
        return {};
    }

    [[nodiscard]] std::uintptr_t native_handle() const override { return opened > 0 ? handle : 0; }
    void place(desktop::Position position, desktop::Size size) override { placements.add({position, size}); }
    // Showing has no effect until an opening has succeeded.
    void show() override { visible_ = opened > 0; }
    void hide() override { visible_ = false; }
    [[nodiscard]] bool is_visible() const override { return visible_; }
    void evaluate(std::string script) override { scripts.add(std::move(script)); }

private:
    std::atomic<bool> visible_ = false;
};

}  // namespace tessolar::test
