#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/support/test_clock.h"
#include "os/element_tree.h"

namespace tessolar::test {

/// An element of a window that the test builds. A read of its children takes `read_takes` of the test clock.
class FakeElement final : public os::Element, public std::enable_shared_from_this<FakeElement> {
public:
    FakeElement(os::ControlType type, std::string name, os::ScreenRect rect)
        : type(type), name(std::move(name)), rect(rect) {}

    os::ControlType type;
    std::string name;
    os::ScreenRect rect;
    std::vector<std::shared_ptr<FakeElement>> children;
    std::atomic<bool> gone = false;
    std::atomic<int> reads = 0;
    TestClock* clock = nullptr;
    Duration read_takes{};

    /// Adds a child and gives it, for chaining.
    FakeElement& add(os::ControlType child_type, std::string child_name, os::ScreenRect child_rect) {
        auto& child =
            *children.emplace_back(std::make_shared<FakeElement>(child_type, std::move(child_name), child_rect));
        child.clock = clock;
        child.read_takes = read_takes;
        return child;
    }

    std::vector<os::ChildElement> find_all_children() override {
        ++reads;
        if (clock != nullptr) clock->advance(read_takes);
        std::vector<os::ChildElement> listed;
        for (const auto& child : children) listed.push_back({child->type, child->name, child->rect, child});
        return listed;
    }

    std::optional<os::ScreenRect> current_rect() override {
        if (gone) return std::nullopt;
        return rect;
    }
};

/// A window whose root the test holds.
class FakeElementTree final : public os::ElementTree {
public:
    explicit FakeElementTree(std::shared_ptr<FakeElement> root) : root_(std::move(root)) {}
    std::shared_ptr<os::Element> root_of(os::WindowId /*window*/) override { return root_; }

private:
    std::shared_ptr<FakeElement> root_;
};

}  // namespace tessolar::test
