// The layer's turn over a stand-in desktop: Live's window, the mouse, the overlay window and the link to the script.

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "desktop/support/recording_overlay_window.h"
#include "json/read.h"
#include "json/write.h"
#include "link/support/listening_link.h"
#include "link/support/scripted_live.h"
#include "os/support/fake_window_system.h"
#include "os/support/temp_folder.h"
#include "overlay/layer/layer.h"
#include "overlay/support/live_window.h"

namespace tessolar::overlay {
namespace {

constexpr ScreenRect live_rect{0, 0, 1000, 600};

struct Layer {
    Layer() {
        live.hello();
        const auto window = windows.open(test::FakeWindowSystem::live_program);
        windows.in_front = window;
        windows.front_rect.set(live_rect);
        windows.root_element.set(test::live_window({.window = live_rect}));
        windows.pointer.set(os::MousePointer{{100, 450}, window});  // on the Reverb
    }

    void in_live_work(std::string_view peers, std::optional<std::string> following = {}) {
        live::LiveSession session;
        session.view.state = "live";
        session.view.peers = json::parse(peers).value().elements();
        session.view.me = json::parse(R"({"peer":"me","state":{"view":"arranger"}})").value();
        session.view.following = std::move(following);
        room.change().store(session);
    }

    void show_pointers(bool shown) {
        auto edit = test::must(store.edit());
        edit.settings.live_pointers = shown;
        test::must(edit.save());
    }

    test::ListeningLink link;
    test::ScriptedLive live{link.link};
    test::TempFolder folder;
    test::FakeWindowSystem windows;
    test::RecordingOverlayWindow window;
    test::RecordingEvents events;
    settings::Store store{folder.path()};
    live::CurrentSession room{events};
    Overlay overlay{link.clock, store, room, link.link, windows, window};
    OverlayLayer layer{overlay};
};

TEST(OverlayLayer, AloneInTheRoomItIdlesWithoutAWindow) {
    Layer ada;
    EXPECT_EQ(ada.layer.take_turn(), 400ms) << "not in live work";
    ada.in_live_work(R"([{"peer":"me","name":"Ada"}])");
    EXPECT_EQ(ada.layer.take_turn(), 400ms);
    EXPECT_EQ(ada.window.opened, 0);
}

TEST(OverlayLayer, WithNothingToDrawItOpensNoWindowYetSendsTheOwnPointer) {
    Layer ada;
    ada.show_pointers(false);
    ada.in_live_work(R"([{"peer":"me"},{"peer":"ben","name":"Ben"}])");
    ada.overlay.pointers.store_peer_pointer(json::parse(R"({"peer":"ben","ptr":{"wx":0.5,"wy":0.5}})").value());
    EXPECT_EQ(ada.layer.take_turn(), 50ms);
    EXPECT_EQ(ada.window.opened, 0);
    const auto sent = ada.live.await("pointer");
    EXPECT_TRUE(sent["ptr"]["at"].is_array()) << "the mouse is over a device";
    EXPECT_EQ(sent["ptr"]["pane"], "Device Detail");
}

TEST(OverlayLayer, DrawsAPeersPointerOverLiveAndHidesItWhenLiveIsBehind) {
    Layer ada;
    ada.in_live_work(R"([{"peer":"me"},{"peer":"ben","name":"Ben Ode","color":3}])");
    ada.overlay.pointers.store_peer_pointer(json::parse(R"({"peer":"ben","ptr":{"wx":0.5,"wy":0.25}})").value());
    std::ignore = ada.layer.take_turn();

    EXPECT_EQ(ada.window.opened, 1);
    EXPECT_TRUE(ada.window.is_visible());
    EXPECT_EQ(ada.window.placements.all(),
              (std::vector<test::RecordingOverlayWindow::Placement>{{{0, 0}, {1000, 600}}}));
    EXPECT_EQ(ada.window.scripts.all(),
              (std::vector<std::string>{"window.paint && window.paint([], [])",
                                        R"( window.paint && window.paint(...[[{"peer":"ben","name":"Ben","color":3,)"
                                        R"("x":500.0,"y":150.0,"down":false,"ring":[0,0,0,0]}],[]]))"}));
    std::ignore = ada.layer.take_turn();
    EXPECT_EQ(ada.window.scripts.size(), 3U) << "a pointer is painted at every pass";
    EXPECT_EQ(ada.window.placements.size(), 1U) << "Live has not moved";

    // The pointer goes out when it changes, and every 5 s that it stays. Messages arrive in order.
    const auto front = ada.windows.in_front.load();
    const auto ptr = [&](std::size_t index) { return json::compact(ada.live.await("pointer", index)["ptr"]); };
    const std::string away = R"({"at":null,"down":false,"x":null,"y":null})";
    EXPECT_NE(ptr(0), away);
    ada.windows.in_front = 0;
    std::ignore = ada.layer.take_turn();
    EXPECT_FALSE(ada.window.is_visible());
    EXPECT_EQ(ptr(1), away);
    std::ignore = ada.layer.take_turn();
    ada.windows.in_front = front;
    std::ignore = ada.layer.take_turn();
    EXPECT_NE(ptr(2), away) << "the turn before had nothing new to tell";
    EXPECT_TRUE(ada.window.is_visible());

    ada.windows.in_front = 0;
    std::ignore = ada.layer.take_turn();
    ada.link.clock.advance(5s);
    std::ignore = ada.layer.take_turn();
    EXPECT_EQ(ptr(4), away) << "that it still holds";
}

TEST(OverlayLayer, BoxesWhatTheFollowedPeerWorksOn) {
    Layer ada;
    ada.in_live_work(R"([{"peer":"me"},{"peer":"ben","name":"Ben","state":{"spot":{"kind":"track","track":"Keys"}}}])",
                     "ben");
    std::ignore = ada.layer.take_turn();
    const auto painted = ada.window.scripts.last().value_or("");
    EXPECT_NE(painted.find(R"([{"peer":"ben","name":"Ben","color":0,"rect":[)"), std::string::npos) << painted;
}

TEST(OverlayLayer, EndsWhenThisComputerCannotReadOtherWindows) {
    Layer ada;
    ada.windows.root_element.set(nullptr);
    ada.in_live_work(R"([{"peer":"me"},{"peer":"ben"}])");
    EXPECT_EQ(ada.layer.take_turn(), std::nullopt);
    EXPECT_EQ(ada.window.opened, 0);
}

}  // namespace
}  // namespace tessolar::overlay
