#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "os/window_system.h"

namespace tessolar::test {

/// A desktop that starts without windows.
class FakeWindowSystem final : public os::WindowSystem {
public:
    using Keys = std::vector<os::Key>;

    static constexpr const char* live_program = "Ableton Live 12 Suite.exe";
    static inline const Keys save_keys{os::Key::control, os::Key::s};
    static inline const Keys freeze_keys{os::Key::control, os::Key::alt, os::Key::shift, os::Key::f};

    Guarded<std::vector<os::MainWindow>> windows;
    /// 0 for none.
    std::atomic<os::WindowId> in_front = 0;
    std::atomic<bool> lets_windows_come_to_front = true;
    std::atomic<bool> user_holds_a_key = false;
    Guarded<std::vector<Keys>> pressed;
    /// Called on the pressing thread.
    Guarded<std::function<void(const Keys&)>> on_press;

    /// Adds a window behind the others.
    os::WindowId open(std::string program, std::int64_t area = 1) {
        const auto list = windows.lock();
        return list->emplace_back(list->size() + 1, std::move(program), area).id;
    }

    std::optional<std::string> foreground_process_image() override {
        const os::WindowId front = in_front;
        if (front == 0) return std::nullopt;
        return windows.lock()->at(front - 1).program;
    }
    std::vector<os::MainWindow> main_windows() override { return windows.copy(); }
    void bring_to_front(os::WindowId window) override {
        if (lets_windows_come_to_front) in_front = window;
    }
    bool user_input_active() override { return user_holds_a_key; }
    void press(std::span<const os::Key> combination) override {
        const Keys keys(combination.begin(), combination.end());
        pressed.lock()->push_back(keys);
        if (const auto react = on_press.copy()) react(keys);
    }
};

}  // namespace tessolar::test
