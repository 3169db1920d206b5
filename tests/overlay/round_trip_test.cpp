// A point on one user's Live travels as a pointer message and lands on the same place of another user's Live, whose
// window is larger, scrolled and built a little differently.

#include <gtest/gtest.h>

#include "json/read.h"
#include "json/write.h"
#include "overlay/peers/follow.h"
#include "overlay/placing/locate_spot.h"
#include "overlay/placing/place_pointer.h"
#include "overlay/support/live_window.h"

namespace tessolar::overlay {
namespace {

using enum ControlType;
using test::find;
using test::LiveLayout;

const LiveLayout ada_layout{.window = {0, 0, 1000, 600}};
const LiveLayout ben_layout{.window = {300, 120, 1400, 900},
                            .header_width = 260,
                            .row_height = 55,
                            .scrolled = 20,
                            .first_bar_x = 80,
                            .bar_width = 160,
                            .wrapped_devices = true};

/// One computer's Live, as the overlay reads it.
struct Screen {
    explicit Screen(const LiveLayout& layout) : layout(layout), root(test::live_window(layout)) {
        ui.refresh_element_cache(1, layout.window);
    }

    /// What this computer sends when its user points there.
    [[nodiscard]] std::string pointer_at(ScreenPoint point) {
        const auto panes = read_panes(ui);
        const PeerPointer pointer{
            .anchor = locate_pointer_anchor(ui, point, Reading::allowed),
            .pane = own_pane_position(point, panes),
            .window = fraction_of(layout.window, point),
        };
        return json::compact(own_pointer_json(pointer));
    }

    /// Where this computer draws a pointer that it was sent, on the screen.
    [[nodiscard]] std::optional<Point> place(std::string_view sent) {
        const auto pointer = parse_peer_pointer(json::parse(sent).value());
        if (!pointer) return std::nullopt;
        const auto placed = place_peer_pointer(ui, *pointer, read_panes(ui));
        if (!placed) return std::nullopt;
        return Point{placed->x + layout.window.x, placed->y + layout.window.y};
    }

    [[nodiscard]] ScreenRect rect_of(ControlType type, std::string_view name) const {
        return find(*root, type, name).rect;
    }

    LiveLayout layout;
    std::shared_ptr<test::FakeElement> root;
    test::TestClock clock;
    UiaContext ui{std::make_unique<test::FakeElementTree>(root), clock};
};

ScreenPoint point_in(const ScreenRect& rect, double across, double down) {
    return {static_cast<std::int32_t>(rect.x + rect.width * across),
            static_cast<std::int32_t>(rect.y + rect.height * down)};
}

bool lies_in(const std::optional<Point>& point, const ScreenRect& rect) {
    return point && rect.x <= point->x && point->x <= static_cast<double>(rect.right()) && rect.y <= point->y &&
           point->y <= static_cast<double>(rect.bottom());
}

TEST(PointerRoundTrip, LandsOnTheSameElementAtTheSamePlaceInIt) {
    Screen ada(ada_layout);
    Screen ben(ben_layout);
    const std::vector<std::pair<ControlType, std::string>> elements{{slider, "Dry/Wet"}, {slider, "Gain"},
                                                                    {tree_item, "Keys"}, {tree_item, "Snare"},
                                                                    {slider, "Tempo"},   {slider, "Track Volume"}};
    for (const auto& [type, name] : elements) {
        const auto sent = ada.pointer_at(point_in(ada.rect_of(type, name), 0.25, 0.5));
        const auto target = ben.rect_of(type, name);
        const auto placed = ben.place(sent);
        EXPECT_TRUE(lies_in(placed, target)) << name << ": " << sent;
        if (placed) {
            EXPECT_NEAR(placed->x, target.x + target.width * 0.25, 1.0) << name;
        }
    }
}

TEST(PointerRoundTrip, APlaceInTheLaneKeepsItsTrackAndItsBar) {
    Screen ada(ada_layout);
    Screen ben(ben_layout);
    const auto keys = ada.rect_of(tree_item, "Keys");
    const auto sent = ada.pointer_at({static_cast<std::int32_t>(50 + 2.5 * 100), keys.y + keys.height / 2});
    EXPECT_NE(sent.find(R"([0,"3.5",0])"), std::string::npos) << sent;

    const auto placed = ben.place(sent);
    const auto ben_keys = ben.rect_of(tree_item, "Keys");
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->x, 300 + 80 + 2.5 * 160, 1.0);
    EXPECT_NEAR(placed->y, ben_keys.y + ben_keys.height / 2.0, 1.0);
}

TEST(PointerRoundTrip, WithoutAMatchingElementThePaneOrTheWindowServes) {
    Screen ada(ada_layout);
    Screen ben(ben_layout);
    find(*ben.root, slider, "Gain").name = "Output";  // Ben's Live has no such control
    find(*ben.root, text, "Gain").name = "Output";
    const auto gain = ada.rect_of(slider, "Gain");
    const auto in_pane = ben.place(ada.pointer_at(point_in(gain, 0.5, 0.5)));
    const auto detail = ben.rect_of(group, "Device Detail");
    const auto ada_detail = ada.rect_of(group, "Device Detail");
    ASSERT_TRUE(in_pane);
    EXPECT_NEAR(in_pane->x, detail.x + detail.width * (gain.x + gain.width / 2.0 - ada_detail.x) / ada_detail.width,
                2.0);

    EXPECT_EQ(ben.place(R"({"wx":0.5,"wy":0.5})"), (Point{300 + 700, 120 + 450}));
    EXPECT_EQ(ben.place(R"({"at":null,"x":null,"y":null,"down":false})"), std::nullopt);
}

TEST(PeerSpot, IsFoundByTheNamesThatLiveShows) {
    Screen ben(ben_layout);
    const auto on_screen = [&](const ScreenRect& rect) {
        return rect.moved_by(-std::int64_t{ben.layout.window.x}, -std::int64_t{ben.layout.window.y});
    };
    const auto spot = [&](PeerSpot::Kind kind, std::string track, bool mine = true) {
        return locate_peer_spot(ben.ui, PeerSpot{std::move(kind), std::move(track), mine}, LayerView::arrangement);
    };

    EXPECT_EQ(spot(TrackSpot{}, "Keys"), on_screen(ben.rect_of(tree_item, "Keys")));
    EXPECT_EQ(spot(TrackSpot{}, "Drums"), on_screen(ben.rect_of(tree_item, "Drums, Group"))) << "a weak match";
    EXPECT_EQ(spot(MixerSpot{"Track Volume"}, "Bass"),
              on_screen(find(find(*ben.root, group, "Bass"), slider, "Track Volume").rect));
    EXPECT_EQ(spot(TempoSpot{}, "Keys"), on_screen(ben.rect_of(slider, "Tempo")));
    EXPECT_EQ(spot(DeviceSpot{"Reverb", "Dry/Wet"}, "Keys"), on_screen(ben.rect_of(slider, "Dry/Wet")));
    EXPECT_EQ(spot(DeviceSpot{"Reverb"}, "Keys", false), std::nullopt) << "maybe another track's Reverb";
    EXPECT_EQ(locate_peer_spot(ben.ui, PeerSpot{TrackSpot{}, "Keys"}, LayerView::other), std::nullopt);

    auto& headers = find(*ben.root, tree, "Track Headers");
    headers.add(tree_item, "Keys", ben.rect_of(tree_item, "Bass, Armed"));
    ben.ui.refresh_element_cache(2, ben.layout.window);
    EXPECT_EQ(spot(TrackSpot{}, "Keys"), std::nullopt) << "two equally good matches give nothing";

    find(*ben.root, slider, "Tempo").gone = true;
    EXPECT_EQ(spot(TempoSpot{}, "Keys"), std::nullopt);
}

TEST(PeerSpot, ASelectionPathIsFollowedThroughTheOtherTree) {
    Screen ada(ada_layout);
    Screen ben(ben_layout);
    const auto anchor =
        locate_pointer_anchor(ada.ui, point_in(ada.rect_of(slider, "Gain"), 0.5, 0.5), Reading::allowed);
    ASSERT_TRUE(anchor);
    const auto rect = locate_peer_spot(ben.ui, anchor->path, LayerView::other);
    EXPECT_EQ(rect, ben.rect_of(slider, "Gain").moved_by(-300, -120));
}

}  // namespace
}  // namespace tessolar::overlay
