#include "overlay/support/live_window.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tessolar::test {

namespace {

using enum os::ControlType;

void add_tracks(FakeElement& headers, const LiveLayout& layout) {
    const auto row = [&](int index) {
        return os::ScreenRect{headers.rect.x, headers.rect.y + index * layout.row_height - layout.scrolled,
                              headers.rect.width, layout.row_height};
    };
    headers.add(tree_item, "Bass, Armed", row(0));
    headers.add(tree_item, "Keys", row(1));
    auto& drums = headers.add(tree_item, "Drums, Group", row(2));
    drums.add(tree_item, "Kick", row(3));
    drums.add(tree_item, "Snare", row(4));
}

void add_bar_markers(FakeElement& arrangement, const os::ScreenRect& headers, const LiveLayout& layout) {
    for (int bar = 1; bar <= 8; ++bar) {
        const auto x = static_cast<std::int32_t>(
            std::lround(arrangement.rect.x + layout.first_bar_x + (bar - 1) * layout.bar_width));
        if (x + 4 >= headers.x) break;
        arrangement.add(group, std::to_string(bar) + ", Bar", {x, headers.y, 4, headers.height});
    }
}

void add_device(FakeElement& parent, std::string name, std::string control, os::ScreenRect rect) {
    auto& device = parent.add(group, std::move(name), rect);
    device.add(text, control, {rect.x + 10, rect.y + 10, 80, 14});
    device.add(slider, std::move(control), {rect.x + 10, rect.y + 30, 80, 20});
}

}  // namespace

std::shared_ptr<FakeElement> live_window(const LiveLayout& layout) {
    const auto& w = layout.window;
    auto root = std::make_shared<FakeElement>(pane, "Ableton Live 12 Suite", w);

    const std::int32_t arrangement_height = w.height * 6 / 10;
    auto& arrangement = root->add(group, "Arrangement", {w.x, w.y + 40, w.width, arrangement_height});
    const os::ScreenRect headers_rect{w.x + w.width - layout.header_width, w.y + 60, layout.header_width,
                                      arrangement_height - 20};
    add_bar_markers(arrangement, headers_rect, layout);
    add_tracks(arrangement.add(tree, "Track Headers", headers_rect), layout);

    const std::int32_t below = w.y + 40 + arrangement_height;
    const std::int32_t detail_width = w.width * 7 / 10;
    auto& detail = root->add(group, "Device Detail", {w.x, below, detail_width, w.y + w.height - below});
    auto& devices = layout.wrapped_devices ? detail.add(custom, "", detail.rect) : detail;
    add_device(devices, "Reverb", "Dry/Wet", {w.x + 10, below + 10, 200, 120});
    add_device(devices, "EQ Eight", "Gain", {w.x + 220, below + 10, 200, 120});

    auto& mixer =
        root->add(group, "Mixer", {w.x + detail_width, below, w.width - detail_width, w.y + w.height - below});
    for (const auto* track : {"Bass", "Keys"}) {
        const auto index = track[0] == 'B' ? 0 : 1;
        auto& strip = mixer.add(group, track, {mixer.rect.x + index * 60, below + 5, 55, 150});
        strip.add(text, "Track Volume", {strip.rect.x, strip.rect.y + 10, 55, 14});
        strip.add(slider, "Track Volume", {strip.rect.x + 10, strip.rect.y + 30, 20, 100});
    }

    auto& control = root->add(group, "Control", {w.x, w.y, w.width, 40});
    control.add(slider, "Tempo", {w.x + 100, w.y + 8, 60, 24});
    return root;
}

FakeElement& find(FakeElement& root, os::ControlType type, std::string_view name) {
    if (root.type == type && root.name == name) return root;
    for (const auto& child : root.children) {
        try {
            return find(*child, type, name);
        } catch (const std::out_of_range&) {
        }
    }
    throw std::out_of_range("no such element");
}

}  // namespace tessolar::test
