/*
 * Feeds session reports to reported_view and checks the view that comes out, then puts such views
 * in a LiveSession and asks whether its user is alone. The cases are JSON text, so a report can
 * leave a member out or give it the wrong type.
 */
#include "live/session/view.h"

#include "live/session/session.h"
#include "live/support/live_story.h"

namespace tessolar::live {
namespace {

using test::parsed;

TEST(View, TakesFromAReportOnlyWhatHasTheRightType) {
    // The earlier view holds values of its own, so the empty report in the first row shows that
    // they are not carried over: following goes from "b" to null and delay from 1 to null.
    const auto before = reported_view(joining_view("p", "member"),
                                      parsed(R"({"following": "b", "sounds": [], "me": {}, "delay": 1})"), true);
    // An error counts only with the state "error", so "read_only" beside "live" becomes null. A
    // list of texts loses just its odd members, while a delay of 2.5 is dropped whole because it
    // is no integer.
    const std::vector<std::pair<std::string, std::string>> report_and_view{
        {R"({})", R"({"state": "connecting", "detail": "joining", "role": "member", "peers": [], "following": null,
                      "sounds": null, "me": null, "delay": null, "pointers": false, "projectId": "p"})"},
        {R"({"state": "dancing"})", R"({"state": "dancing", "detail": "joining"})"},
        {R"({"state": "error", "error": "no_pass"})", R"({"detail": "error", "error": "no_pass"})"},
        {R"({"state": "live", "error": "read_only", "role": "listener"})",
         R"({"detail": "live", "error": null, "role": "listener"})"},
        {R"({"later": ["a", 3, "b"], "delay": -3, "match": {"n": 1}, "activity": [1], "following": "c"})",
         R"({"later": ["a", "b"], "delay": -3, "match": {"n": 1}, "activity": [1], "following": "c"})"},
        {R"({"state": 1, "peers": {}, "me": [], "following": 2, "match": "x", "delay": 2.5, "sounds": {}})",
         R"({"state": "connecting", "peers": [], "me": null, "following": null, "match": null, "delay": null,
             "sounds": null})"},
    };
    for (const auto& [report, expected_text] : report_and_view) {
        const json::Value view = reported_view(before, parsed(report), false);
        const auto expected = parsed(expected_text);
        // Compares just the members that a row names, so a row can stay short.
        for (const auto& [key, value] : expected.members()) EXPECT_EQ(view[key], value) << key << " of " << report;
    }
}

TEST(View, TellsWhetherTheUserIsAlone) {
    // Peers are compared with the user's own id, and two missing ids count as equal: a nameless
    // peer is the user only when "me" is missing too.
    const std::vector<std::pair<std::string, bool>> cases{
        {R"({"me": {"peer": "a"}, "peers": [{"peer": "a"}]})", true},
        {R"({"me": {"peer": "a"}, "peers": [{"peer": "a"}, {"peer": "b"}]})", false},
        {R"({"me": {"peer": "a"}, "peers": [{"name": "x"}]})", false},
        {R"({"peers": [{"name": "x"}]})", true},
        {R"({"peers": [{"peer": "a"}]})", false},
    };
    for (const auto& [report, alone] : cases) {
        EXPECT_EQ(LiveSession{.view = reported_view({}, parsed(report), true)}.is_alone(), alone) << report;
    }
}

}  // namespace
}  // namespace tessolar::live
