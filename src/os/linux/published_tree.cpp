/*
 * Presents the elements that a window publishes in a text property as an element tree. The tree
 * hands out a root with id 0, and each element holds just the connection, its window and its id.
 * Every question about children, or about the place of an element other than the root, reads and
 * parses the property again, so answers follow the window as it changes.
 */
#include "os/linux/published_tree.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "base/text.h"
#include "base/unicode.h"

namespace tessolar::os {
namespace {

struct Listed {
    std::int32_t id = 0;
    std::int32_t parent = 0;
    std::int32_t control_type = 0;
    ScreenRect rect;
    std::string name;
};

std::optional<Listed> parse_line(std::string_view line) {
    Listed listed;
    // Bound by position, so this relies on the order of the fields in `ScreenRect`.
    auto& [x, y, width, height] = listed.rect;
    std::istringstream fields{std::string(line)};
    if (!(fields >> listed.id >> listed.parent >> listed.control_type >> x >> y >> width >> height)) return {};
    // Skips the one space after the height and takes the rest, so names may hold spaces: `3 1 7 10
    // 20 80 24 Save as` gives id 3, parent 1, type 7 and the name `Save as`.
    std::getline(fields.ignore(), listed.name);
    return listed;
}

class PublishedElement final : public Element {
public:
    PublishedElement(const X11Connection& x11, xcb_window_t window, std::int32_t id)
        : x11_(x11), window_(window), id_(id) {}

    std::vector<ChildElement> find_all_children() override {
        std::vector<ChildElement> children;
        for (auto& listed : read_list()) {
            // Direct children only; deeper ones are found by asking the child's own element.
            if (listed.parent != id_) continue;
            children.push_back({
                .control_type = static_cast<ControlType>(listed.control_type),
                .name = std::move(listed.name),
                .rect = listed.rect,
                .element = std::make_shared<PublishedElement>(x11_, window_, listed.id),
            });
        }
        return children;
    }

    std::optional<ScreenRect> current_rect() override {
        // The root is the window itself, so its place comes from the connection and needs no line
        // in the property.
        if (id_ == 0) return x11_.rect_of(window_);
        const auto list = read_list();
        const auto found = std::ranges::find(list, id_, &Listed::id);
        if (found == list.end()) return std::nullopt;
        return found->rect;
    }

private:
    /// With the rectangles moved to where the window is on the screen.
    [[nodiscard]] std::vector<Listed> read_list() const {
        const auto window = x11_.rect_of(window_);
        if (!window) return {};
        const auto text = to_valid_utf8(x11_.text(window_, "_TESSOLAR_ELEMENTS"));

        std::vector<Listed> list;
        for (const auto line : split(text, '\n')) {
            auto listed = parse_line(line);
            // A line without seven leading numbers is skipped, and the others still count.
            if (!listed) continue;
            // With the window at 100, 50, an element published at 10, 20 lands at 110, 70.
            listed->rect = listed->rect.moved_by(window->x, window->y);
            list.push_back(*std::move(listed));
        }
        return list;
    }

    // Elements are shared and may outlive the tree, so the connection must outlive them as well.
    const X11Connection& x11_;
    xcb_window_t window_;
    std::int32_t id_;
};

class PublishedTree final : public ElementTree {
public:
    explicit PublishedTree(const X11Connection& x11) : x11_(x11) {}

    std::shared_ptr<Element> root_of(WindowId window) override {
        return std::make_shared<PublishedElement>(x11_, static_cast<xcb_window_t>(window), 0);
    }

private:
    const X11Connection& x11_;
};

}  // namespace

std::unique_ptr<ElementTree> open_published_tree(const X11Connection& x11) {
    return std::make_unique<PublishedTree>(x11);
}

}  // namespace tessolar::os
