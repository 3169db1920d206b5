/*
 * Pins the JSON form of the live records: the keys they write, the defaults that fill gaps on
 * reading, and the message for input that does not fit.
 */
#include "json/support/readings.h"
#include "link/live_status.h"
#include "live/records/sounds.h"
#include "live/records/status.h"
#include "live/records/work.h"

namespace tessolar::live {
namespace {

using test::expect_form;
using test::expect_from_text;

TEST(LiveRecords, FilesHaveTheirKeysAndDefaults) {
    // A list gives the members in order. The empty one fails at length 1, not 0, because fp comes
    // first and has a default, while since has none.
    expect_from_text<LiveWork>({
        {R"({"since":"t"})", R"({"fp":"","since":"t","ended":null,"alone":false})"},
        {"[]", "invalid length 1, expected struct LiveWork with 4 elements at line 1 column 2"},
    });
    expect_form(SharedMap{{"Pad", {.device = "d", .clips = nullptr, .sum = "s"}}},
                R"({"Pad":{"device":"d","clips":null,"sum":"s"}})");
}

TEST(LiveRecords, WhatTheRoomSaysHasItsKeysAndDefaults) {
    // Records nested in a list are read by position too: ["v",5] becomes versionId v and seq 5.
    expect_from_text<RoomInfo>({
        {"{}", R"({"epoch":null,"peers":[]})"},
        {R"([["v",5],[{}]])", R"({"epoch":{"versionId":"v","seq":5},"peers":[{}]})"},
    });
    expect_form(SoundFile{.sha = "aa", .size = 0, .ext = "wav"}, R"({"sha":"aa","size":0,"ext":"wav"})");
}

// Members that are not set appear as null, an empty list or their default instead of being left
// out, so a reader finds the same keys each time.
TEST(LiveRecords, PayloadsAlwaysHoldEveryKey) {
    EXPECT_EQ(json::compact(LiveSessionStatus{.project_id = "p", .state = "joining", .role = "owner"}),
              R"({"projectId":"p","state":"joining","detail":null,"peers":[],"role":"owner","error":null,"me":null,)"
              R"("later":[],"following":null,"activity":[],"match":null,"delay":null,"pointers":null,"sounds":null})");
    EXPECT_EQ(json::compact(link::LiveStatus{.starting = true}),
              R"({"connected":false,"scriptVersion":null,"liveVersion":null,"setPath":null,"savedAt":null,)"
              R"("loadedAt":null,"starting":true})");
    // liveEvery is not set here, so the 60 is its default.
    EXPECT_EQ(json::compact(AutosaveStatus{.on = true}), R"({"on":true,"accessibility":null,"liveEvery":60})");
}

}  // namespace
}  // namespace tessolar::live
