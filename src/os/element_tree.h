#pragma once

// What another program's window shows, as it describes itself to a screen reader.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/screen_rect.h"
#include "os/window_id.h"

namespace tessolar::os {

/// UI Automation's numbers. Any other number may occur as well.
enum class ControlType : std::int32_t {
    unknown = 0,
    slider = 50015,
    text = 50020,
    tree = 50023,
    tree_item = 50024,
    custom = 50025,
    group = 50026,
    data_item = 50029,
    pane = 50033,
};

class Element;

/// An element as it was when its parent was asked.
struct ChildElement {
    ControlType control_type = ControlType::unknown;
    std::string name;
    ScreenRect rect;
    std::shared_ptr<Element> element;
};

/// Every call asks the other program, and waits for it until the calling thread is to stop.
class Element {
public:
    virtual ~Element() = default;

    /// In the program's order; empty on any failure.
    virtual std::vector<ChildElement> find_all_children() = 0;
    /// None when the element is gone.
    virtual std::optional<ScreenRect> current_rect() = 0;
};

/// It and its elements are for the thread that opened it, and the elements are dropped first.
class ElementTree {
public:
    virtual ~ElementTree() = default;

    /// The window itself as an element; null when it cannot be had.
    virtual std::shared_ptr<Element> root_of(WindowId window) = 0;
};

}  // namespace tessolar::os
