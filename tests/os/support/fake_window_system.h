/*
 * Plays a desktop from plain fields that a test sets and reads, even while other threads use it.
 * Windows live in one list and are named by their place in it, and in_front holds the name of one
 * of them. Key presses go nowhere but into a record and to an optional callback, which can play
 * the program that reacts to them.
 */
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

    // The id of a window is its index plus one, so entries must not be removed or reordered once
    // they are open.
    Guarded<std::vector<os::MainWindow>> windows;
    /// 0 for none.
    std::atomic<os::WindowId> in_front = 0;
    // While false, bring_to_front changes nothing and does not say so; the caller has to look at
    // what is in front.
    std::atomic<bool> lets_windows_come_to_front = true;
    std::atomic<bool> user_holds_a_key = false;
    Guarded<std::vector<Keys>> pressed;
    /// Called on the pressing thread.
    Guarded<std::function<void(const Keys&)>> on_press;
    /// Of whichever window is in front; none while that is minimised.
    Guarded<std::optional<os::ScreenRect>> front_rect;
    Guarded<std::optional<os::MousePointer>> pointer;
    /// What every window shows. While it is null, the element tree cannot be opened.
    Guarded<std::shared_ptr<os::Element>> root_element;

    /// Adds a window behind the others.
    os::WindowId open(std::string program, std::int64_t area = 1) {
        // Held over both steps, so that two threads cannot get the same id. The first window gets
        // 1, which leaves 0 for none.
        const auto list = windows.lock();
        return list->emplace_back(list->size() + 1, std::move(program), area).id;
    }

    std::optional<std::string> foreground_process_image() override {
        // Read once, so that the check and the lookup use the same id. An id that no window has
        // makes at() throw.
        const os::WindowId front = in_front;
        if (front == 0) return std::nullopt;
        return windows.lock()->at(front - 1).program;
    }
    std::optional<os::FrontWindow> front_window() override {
        const auto program = foreground_process_image();
        const auto rect = front_rect.copy();
        if (!program || !rect) return std::nullopt;
        return os::FrontWindow{in_front, *program, *rect};
    }
    std::vector<os::MainWindow> main_windows() override { return windows.copy(); }
    void bring_to_front(os::WindowId window) override {
        if (lets_windows_come_to_front) in_front = window;
    }
    bool user_input_active() override { return user_holds_a_key; }
    void press(std::span<const os::Key> combination) override {
        const Keys keys(combination.begin(), combination.end());
        // Recorded before the callback runs, so the callback already finds this press in the list.
        pressed.lock()->push_back(keys);
        // A copy is called, so the callback may replace on_press while it runs.
        if (const auto react = on_press.copy()) react(keys);
    }
    std::optional<os::MousePointer> mouse_pointer() override { return pointer.copy(); }
    Result<std::unique_ptr<os::ElementTree>> open_element_tree() override {
        // Looked at only when a tree is opened. An open tree reads root_element anew each time, so
        // it follows later changes and answers null once the element is taken away.
        if (!root_element.copy()) return fail("This desktop has no element tree.");
        return std::make_unique<Tree>(*this);
    }

private:
    struct Tree final : os::ElementTree {
        // Keeps a reference only, so the desktop has to outlive its trees.
        explicit Tree(FakeWindowSystem& of) : desktop(of) {}
        std::shared_ptr<os::Element> root_of(os::WindowId) override { return desktop.root_element.copy(); }

        FakeWindowSystem& desktop;
    };
};

}  // namespace tessolar::test
