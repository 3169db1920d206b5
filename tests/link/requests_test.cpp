/*
 * Checks what the link sends to Live and how it pairs the answers with those who asked. A sound
 * request ends with its own answer or with one of the reasons Refused, Silent and Gone; a probe
 * collects results until one is named done or its time is up. The scripted Live reacts on its
 * reader thread while the test is blocked in the request, so reactions are also where the clock is
 * moved. They first await a waiter, so that the request is already waiting when time passes.
 */
#include "link/requests.h"

#include <gmock/gmock.h>

#include "base/support/eventually.h"
#include "base/support/results.h"
#include "base/text.h"
#include "link/support/listening_link.h"
#include "link/support/scripted_live.h"

namespace tessolar::test {
namespace {

struct LinkRequests : testing::Test, ListeningLink {
    // Gives the failure as diagnostic text, so that its kind and the reason inside it compare as
    // one string, such as Refused("playing").
    std::string failure_of_request() { return to_diagnostic(failure_of(request_live_sound(link, {}, 20s))); }

    // Zero also stands for no probe under way. The lock is held only for the count, so the link
    // can add results between two polls.
    std::size_t results_kept() {
        const auto probe = link.probe.lock();
        return *probe ? (*probe)->results.size() : 0;
    }
};

TEST_F(LinkRequests, NeedAConnectionButNoHello) {
    EXPECT_EQ(failure_of(send_to_live(link, "follow")), "Live is not connected.");
    EXPECT_EQ(failure_of(probe_live_script(link, 30s)), "Live is not connected.");
    EXPECT_EQ(failure_of_request(), "Gone");

    ScriptedLive script(link);
    // No hello has been sent; settling only makes sure that the link has taken up the connection.
    script.settle();
    must(send_to_live(link, "follow", {{"peer", "é"}}));
    EXPECT_EQ(script.await("follow"), json::Value(json::Object{{"v", 1}, {"type", "follow"}, {"peer", "é"}}));
}

TEST_F(LinkRequests, GiveUpOnAScriptThatStopsReading) {
    ScriptedLive script(link);
    script.hello();
    script.stop_reading();

    // Up to 1000 messages of 500,000 bytes make 500 MB, more than the buffers on the way are
    // expected to hold, so a send has to fail once nobody reads. The loop ends at the first
    // failure and keeps it.
    Result<> sent;
    for (int count = 0; sent && count < 1000; ++count)
        sent = send_to_live(link, "x", {{"x", std::string(500'000, 'x')}});
    EXPECT_THAT(failure_of(sent), testing::StartsWith("Could not send to Live: "));
    EXPECT_TRUE(eventually([&] { return !is_connected(link); }));
}

TEST_F(LinkRequests, ASoundRequestGetsItsOwnAnswerOrTheReasonForNone) {
    // Optional so that the test can destroy the script, and with it the connection, while a
    // request waits.
    std::optional<ScriptedLive> script(std::in_place, link);
    script->hello();

    script->answer_sounds([&](const json::Value& request) {
        // An answer with a foreign id arrives first and must not end the request.
        script->send("sound_result", {{"id", "of another request"}, {"ok", false}});
        return json::Object{{"ok", true}, {"did", request["do"]}};
    });
    EXPECT_EQ(must(request_live_sound(link, {{"do", "look"}}, 20s))["did"], "look");

    script->answer_sounds([](const auto&) { return json::Object{{"ok", false}, {"reason", "playing"}}; });
    EXPECT_EQ(failure_of_request(), R"(Refused("playing"))");
    // The text "true" is not the boolean, so this counts as a refusal, and a refusal without a
    // reason reads as failed.
    script->answer_sounds([](const auto&) { return json::Object{{"ok", "true"}}; });
    EXPECT_EQ(failure_of_request(), R"(Refused("failed"))");

    script->on("sound", [&](const auto&) {
        if (clock.await_waiters()) clock.advance(20s);
    });
    EXPECT_EQ(failure_of_request(), "Silent");

    // Removes the reaction above, which would move the clock and end the request as Silent.
    script->on("sound", nullptr);
    // Needs a thread of its own: destroying the script ends its reader, and a reaction would run
    // on that very reader.
    const ScopedThread live_closes([&] {
        if (clock.await_waiters()) script.reset();
    });
    EXPECT_EQ(failure_of_request(), "Gone");
}

TEST_F(LinkRequests, ProbesThatOverlapEachGetAllTheirResults) {
    ScriptedLive script(link);
    script.hello();
    script.on("probe", [&](const json::Value& probe) {
        script.send("probe_result", {{"id", probe["id"]}, {"name", "undo"}, {"ok", false}, {"more", 1}});
        // A done for another id must neither end this probe nor show up in its results. In its own
        // results, a missing detail becomes null and the extra member more is dropped.
        script.send("probe_result", {{"id", "another"}, {"name", "done"}});
        script.send("probe_result", {{"id", probe["id"]}, {"name", "done"}, {"ok", true}});
    });

    run_parallel(4, [&] {
        EXPECT_EQ(json::compact(must(probe_live_script(link, 30s))),
                  R"([{"detail":null,"name":"undo","ok":false},{"detail":null,"name":"done","ok":true}])");
    });
}

TEST_F(LinkRequests, KeepNoAnswerThatNobodyWaitsFor) {
    ScriptedLive script(link);
    script.hello();
    for (int count = 0; count < 300; ++count) {
        script.send("probe_result", {{"id", "nobody asked"}, {"name", "done"}});
        script.send("sound_result", {{"id", formatted("nobody asked {}", count)}, {"ok", true}});
    }
    script.settle();

    // settle() has removed its own placeholder again, so an empty map means that none of the 300
    // sound answers stayed.
    EXPECT_FALSE(link.probe.lock()->has_value());
    EXPECT_THAT(link.replies.copy(), testing::IsEmpty());
}

TEST_F(LinkRequests, AProbeKeepsItsFirstHundredResultsOnly) {
    ScriptedLive script(link);
    script.hello();
    script.on("probe", [&](const json::Value& probe) {
        for (int count = 0; count < 100; ++count) {
            script.send("probe_result", {{"id", probe["id"]}, {"name", "undo"}, {"ok", true}});
        }
        // This would be result 101. The list is full, so done is not kept and the probe runs into
        // its time limit.
        script.send("probe_result", {{"id", probe["id"]}, {"name", "done"}, {"ok", true}});
        if (eventually([&] { return results_kept() == 100; }) && clock.await_waiters()) clock.advance(30s);
    });

    EXPECT_EQ(failure_of(probe_live_script(link, 30s)), "Ableton did not answer. Restart Ableton and try again.");
    EXPECT_FALSE(link.probe.lock()->has_value());
}

TEST_F(LinkRequests, AProbeThatNeverEndsFails) {
    ScriptedLive script(link);
    script.hello();
    script.on("probe", [&](const json::Value& probe) {
        script.send("probe_result", {{"id", probe["id"]}, {"name", "undo"}, {"ok", true}});
        // Waits until the result is kept, so the probe fails with one in hand: partial results are
        // not handed out as an answer.
        if (eventually([&] { return results_kept() > 0; }) && clock.await_waiters()) clock.advance(30s);
    });
    EXPECT_EQ(failure_of(probe_live_script(link, 30s)), "Ableton did not answer. Restart Ableton and try again.");
}

}  // namespace
}  // namespace tessolar::test
