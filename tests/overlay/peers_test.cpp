// What other computers send: pointers, the peers list and the followed peer's targets. All of it may be anything.

#include <gtest/gtest.h>

#include "base/support/test_clock.h"
#include "json/read.h"
#include "json/write.h"
#include "overlay/peers/follow.h"

namespace tessolar::overlay {
namespace {

json::Value value(std::string_view text) {
    return json::parse(text).value();
}

std::optional<PeerPointer> pointer(std::string_view text) {
    return parse_peer_pointer(value(text));
}

TEST(PeerPointer, KeepsWhatCanBeReadAndDropsTheRest) {
    EXPECT_EQ(pointer(R"({"wx":0.5})"), std::nullopt);
    EXPECT_EQ(pointer(R"({"wx":1.7,"wy":-3})")->window, (Fraction{1, 0}));
    EXPECT_EQ(pointer(R"([1,2])"), std::nullopt);
    EXPECT_EQ(pointer(R"({"pane":")" + std::string(49, 'p') + R"(","px":0,"py":0})"), std::nullopt);
    EXPECT_EQ(pointer(R"({"pane":"Arrangement","px":"0","py":0})"), std::nullopt);

    const auto with_bar = pointer(R"({"at":[[50026,"Arrangement",0],[0,"5.25",0]],"x":0,"y":2,"down":1})");
    ASSERT_TRUE(with_bar && with_bar->anchor);
    EXPECT_EQ(with_bar->anchor->path, (ElementPath{{ControlType::group, "Arrangement", 0}}));
    EXPECT_EQ(with_bar->anchor->bar, 5.25);
    EXPECT_EQ(with_bar->anchor->at, (Fraction{0, 1}));
    EXPECT_FALSE(with_bar->down) << "only a boolean is a button";

    const auto largest = pointer(R"({"at":[[-5,"x",4294967295]],"x":0.5,"y":0.5,"wx":0,"wy":0})");
    ASSERT_TRUE(largest && largest->anchor);
    EXPECT_EQ(largest->anchor->path.front().ordinal, 4294967295);

    std::string fifteen;
    for (int step = 0; step < 15; ++step) fifteen += std::string(step == 0 ? "" : ",") + R"([50026,"g",0])";
    for (const std::string& at :
         std::vector<std::string>{"[[0,\"x\",0]]", "[" + fifteen + "]", R"([[50026,"g",1.5]])", R"([[50026,"g",-1]])",
                                  R"([[50026,"g",4294967296]])", R"([[2147483648,"g",0]])", R"([[50026,7,0]])",
                                  R"([[50026,"g"]])", R"("Arrangement")"}) {
        const auto read = pointer(R"({"at":)" + at + R"(,"x":0.5,"y":0.5,"wx":0.1,"wy":0.2})");
        ASSERT_TRUE(read) << at;
        EXPECT_EQ(read->anchor, std::nullopt) << at;
        EXPECT_EQ(read->window, (Fraction{0.1, 0.2})) << "the other parts stay";
    }
}

TEST(OwnPointer, TravelsWithItsBarAndLaneAndNothingElse) {
    EXPECT_EQ(json::compact(own_pointer_json(std::nullopt)), R"({"at":null,"down":false,"x":null,"y":null})");

    const PointerAnchor lane{.path = {{ControlType::tree_item, "Keys", 0}}, .at = {0, 0.5}, .lane_x = 0.25, .bar = 3.0};
    const PeerPointer own{
        .anchor = lane, .pane = PanePosition{"Arrangement", {0.1, 0.2}}, .window = Fraction{0.3, 0.4}, .down = true};
    EXPECT_EQ(json::compact(own_pointer_json(own)),
              R"({"at":[[50024,"Keys",0],[0,"3",0]],"down":true,"pane":"Arrangement","px":0.25,"py":0.2,"wx":0.3,)"
              R"("wy":0.4,"x":0.0,"y":0.5})");

    auto deep = own;
    deep.anchor->path.assign(14, {ControlType::group, "g", 0});
    const auto sent = own_pointer_json(deep);
    EXPECT_EQ(sent["at"].elements().size(), 14U) << "no room for the bar";
    EXPECT_EQ(parse_peer_pointer(sent)->anchor->path.size(), 14U);
}

TEST(PeerPointers, TakeTheClickOncePerPressAndForgetTheSilent) {
    test::TestClock clock;
    PeerPointers pointers(clock);
    const auto send = [&](std::string_view peer, std::string_view ptr) {
        pointers.store_peer_pointer(
            value(R"({"v":1,"type":"pointer","peer":")" + std::string(peer) + R"(","ptr":)" + std::string(ptr) + "}"));
    };
    const auto at = [](std::string_view name) {
        return R"({"at":[[50026,")" + std::string(name) + R"(",0]],"x":0.5,"y":0.5,"down":true})";
    };
    send("ben", R"({"wx":0.5,"wy":0.5,"down":true})");
    EXPECT_EQ(pointers.last_click("ben"), std::nullopt);
    send("ben", at("Reverb"));
    send("ben", at("Mixer"));
    EXPECT_EQ(pointers.last_click("ben")->path.front().key_name, "Reverb") << "a drag does not move the click";
    send("ben", R"({"wx":0.5,"wy":0.5})");
    clock.advance(1s);
    send("ben", at("Mixer"));
    EXPECT_EQ(pointers.last_click("ben")->path.front().key_name, "Mixer");

    send("cleo", R"({"wx":0.1,"wy":0.1})");
    send("dev", R"("nothing")");
    send("ben", R"(42)");
    pointers.store_peer_pointer(value(R"({"peer":7,"ptr":{"wx":0,"wy":0}})"));
    const std::vector<PeerEntry> peers{{"ben", "Ben"}, {"cleo", "Cleo"}, {"dev", "Dev"}};
    const auto shown = pointers.snapshot_peer_pointers(peers);
    ASSERT_EQ(shown.size(), 1U) << "ben's and dev's pointers read as none";
    EXPECT_EQ(shown.front().owner.peer, "cleo");

    clock.advance(60s);
    EXPECT_TRUE(pointers.snapshot_peer_pointers(peers).empty());
}

TEST(PeerPointers, AFloodOfMadeUpPeersIsNotKeptWhole) {
    // Nothing prunes the pointers while nobody is drawn, so the store itself has to stay small.
    test::TestClock clock;
    PeerPointers pointers(clock);
    std::vector<PeerEntry> peers;
    for (int sent = 0; sent < 1000; ++sent) {
        const auto peer = "peer" + std::to_string(sent);
        pointers.store_peer_pointer(json::Object{{"peer", peer}, {"ptr", value(R"({"wx":0.5,"wy":0.5})")}});
        peers.push_back({peer, "Someone"});
        clock.advance(1ms);
    }
    const auto kept = pointers.snapshot_peer_pointers(peers);
    ASSERT_EQ(kept.size(), most_remembered_peers);
    EXPECT_EQ(kept.back().owner.peer, "peer999") << "the latest are kept";
    EXPECT_EQ(kept.front().owner.peer, "peer" + std::to_string(1000 - most_remembered_peers));
}

TEST(PeersList, NamesTheOthersByTheirFirstWord) {
    live::OverlayView room;
    room.peers = value(R"([{"peer":"me","name":"Ada"},{"peer":"b","name":"  Ann Lee","color":9},{"peer":"c","name":" "},
                           {"peer":"d","color":-1},{"name":"No id"},{"peer":"e","name":"Eve","color":2.5}])")
                     .elements();
    room.me = value(R"({"peer":"me"})");
    EXPECT_EQ(listed_peers(room),
              (std::vector<PeerEntry>{{"b", "Ann", 9}, {"c", "Someone", 0}, {"d", "Someone", 0}, {"e", "Eve", 0}}));
}

TEST(FollowedPeer, ASelectionSoonAfterAClickComesFirst) {
    test::TestClock clock;
    PeerPointers pointers(clock);
    Follower follower(pointers, clock);
    live::OverlayView room;
    room.following = "ben";
    const auto with_state = [&](std::string_view state) {
        room.peers = value(R"([{"peer":"ben","name":"Ben","state":)" + std::string(state) + "}]").elements();
        return follower.followed_peer_targets(room).value().targets;
    };
    const auto keys = R"({"view":"arranger","spot":{"kind":"clip","track":"Keys","clip":"Intro","scene":2}})";

    EXPECT_EQ(with_state(keys), (std::vector<FollowTarget>{PeerSpot{ClipSpot{"Intro"}, "Keys"}}))
        << "no scene outside the Session";
    pointers.store_peer_pointer(
        value(R"({"peer":"ben","ptr":{"at":[[50026,"Reverb",0]],"x":0.5,"y":0.5,"down":true}})"));
    const FollowTarget clicked = ElementPath{{ControlType::group, "Reverb", 0}};

    clock.advance(1s);
    const auto session = R"({"view":"session","spot":{"kind":"clip","track":"Keys","clip":"Intro","scene":2}})";
    EXPECT_EQ(with_state(session).front(), clicked);
    clock.advance(1s);
    EXPECT_EQ(with_state(session).front(), clicked) << "the state has not changed since";
    const auto param = R"({"spot":{"kind":"param","track":"Keys","device":"Reverb","mixer":"volume","control":"Dry"}})";
    EXPECT_EQ(with_state(param), (std::vector<FollowTarget>{PeerSpot{DeviceSpot{"Reverb", "Dry"}, "Keys"}, clicked}));

    room.following = "me";
    EXPECT_EQ(follower.followed_peer_targets(room), std::nullopt);
}

}  // namespace
}  // namespace tessolar::overlay
