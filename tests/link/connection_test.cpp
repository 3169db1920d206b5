/*
 * Plays the part of Live at the far end of a link and watches what the link makes of it: its
 * status, events, reported saves and the messages it passes on. The clock moves only when a test
 * moves it, so limits of seconds or hours are reached at once. What other threads do is awaited
 * with `eventually` or `wait_for`, and `settle` comes before a check that something has not
 * happened.
 */
#include <gmock/gmock.h>

#include "base/support/eventually.h"
#include "base/support/results.h"
#include "link/requests.h"
#include "link/support/listening_link.h"
#include "link/support/scripted_live.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

struct LinkConnection : testing::Test, ListeningLink {
    /// Lets time go by a second at a time, with the link looking at the clock after each.
    void pass(Duration time, ScriptedLive& script) {
        // Single seconds matter here: one big jump looks like a computer that slept, which the
        // link forgives, and would not count as silence.
        for (; time > 0s; time -= 1s) {
            clock.advance(1s);
            script.settle();
            script.settle();
        }
    }
};

TEST_F(LinkConnection, ShowsLiveFromItsHelloUntilItLeaves) {
    {
        // The inner scope is what makes Live leave: the script is destroyed at its end.
        ScriptedLive script(link);
        script.hello(to_path("C:/Música/Song.als"), "0.9.1", "12.1");
        script.send("transport", {{"playing", true}});
        script.settle();

        EXPECT_EQ(script.await("hello_ack"),
                  json::Value(json::Object{{"v", 1}, {"type", "hello_ack"}, {"app", "0.0.1"}}));
        EXPECT_EQ(link_status(link).playing, true);
        EXPECT_EQ(events.events.last()->text,
                  R"({"connected":true,"scriptVersion":"0.9.1","liveVersion":"12.1","setPath":"C:/Música/Song.als",)"
                  R"("savedAt":null,"loadedAt":"2025-06-01T12:00:00.000Z","starting":false})");
    }
    // One change for the hello, one for the departure. The versions stay in the last event, but
    // whether Live is playing is forgotten.
    ASSERT_TRUE(eventually([&] { return status_changes == 2; }));
    EXPECT_EQ(events.events.last()->payload["connected"], false);
    EXPECT_EQ(events.events.last()->payload["liveVersion"], "12.1");
    EXPECT_EQ(link_status(link).playing, std::nullopt);

    ScriptedLive next(link);
    next.hello();
    EXPECT_EQ(link_hello_count(link), 2U);
    EXPECT_EQ(live_set_path(link), std::nullopt);
}

// A bad line costs only itself. `"v":1.0` is among them, because a float is not the integer 1,
// while a line that ends in `\r\n` is taken.
TEST_F(LinkConnection, TakesLinesHoweverTheyAreCutAndPassesOverBadOnes) {
    ScriptedLive script(link);
    script.send_bytes(
        "rubbish\n\n[1]\n"
        R"({"v":1.0,"type":"pointer"})"
        "\n"
        R"({"v":1,"type":7})"
        "\n");
    script.send_bytes(R"({"v":1,"type":"pointer","n":1})"
                      "\r\n"
                      R"({"v":1,"type":"sess)");
    // The first message has arrived before the rest of the second line is sent, so that line is
    // bound to be put together from separate reads.
    ASSERT_EQ(passed_on.wait_for(1).size(), 1U);
    script.send_bytes(R"(ion_state","n":2})"
                      "\n");
    script.settle();

    ASSERT_EQ(passed_on.size(), 2U);
    EXPECT_EQ(passed_on.all()[0]["n"], 1);
    EXPECT_EQ(passed_on.all()[1]["n"], 2);
}

// A line of 2^20 bytes may still end well; one byte more without a line break closes the
// connection.
TEST_F(LinkConnection, EndsWhenAnUnfinishedLineOutgrowsItsLimit) {
    ScriptedLive script(link);
    script.send_bytes(std::string(1'048'576, ' ') + '\n');
    script.settle();
    EXPECT_FALSE(script.was_dropped());

    script.send_bytes(std::string(1'048'577, ' '));
    EXPECT_TRUE(eventually([&] { return script.was_dropped(); }));
}

// The last line would be a valid hello by itself. Passing over the HTTP lines as rubbish would let
// it through, so the request has to end the connection.
TEST_F(LinkConnection, TakesNothingFromAWebPage) {
    ScriptedLive page(link);
    page.send_bytes(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        R"({"v":1,"type":"hello"})"
        "\n");
    ASSERT_TRUE(eventually([&] { return page.was_dropped(); }));
    EXPECT_EQ(link_hello_count(link), 0U);
}

TEST_F(LinkConnection, DropsAScriptThatAnswersNoPingUnlessItIsHeld) {
    ScriptedLive script(link);
    script.on("ping", nullptr);
    script.hello();

    // The limit is 20 seconds of silence. The `pong` after 19 starts the count again, so another
    // 19 do no harm. The ping at index 6 has id 7, which fits one ping every five seconds: 38
    // seconds hold seven.
    pass(19s, script);
    script.send("pong");
    script.settle();
    pass(19s, script);
    EXPECT_EQ(script.await("ping", 6)["id"], "7");

    // While held, a minute of silence is forgiven. After the release the count starts afresh: 19
    // seconds pass, and the twentieth ends the connection.
    hold_link_until(link, 660s);
    pass(60s, script);
    hold_link_until(link, 0s);
    pass(19s, script);
    EXPECT_TRUE(is_connected(link));

    pass(1s, script);
    EXPECT_TRUE(eventually([&] { return !is_connected(link); }));
}

TEST_F(LinkConnection, KeepsTheScriptWhenTheComputerHasSlept) {
    ScriptedLive script(link);
    script.hello();
    // Eight hours go by in one step, with no ping sent in between, so the silence proves nothing.
    // The link must ask again and wait for the answer.
    clock.advance(8h);
    script.settle();
    script.await("ping");
    script.settle();
    EXPECT_TRUE(is_connected(link));
}

TEST_F(LinkConnection, TellsTheUsersSavesFromOurOwnWrites) {
    const TempFolder folder;
    const auto set = folder / "Song.als";
    ScriptedLive script(link);
    script.hello();

    // The file is written before the link is told to expect it. The next save has the same path
    // but other content, and that alone makes it the user's.
    put_file(set, "merged");
    expect_own_write(link, set);
    script.report_save(set);
    EXPECT_EQ(link_status(link).saved_at, std::nullopt);
    EXPECT_EQ(live_set_path(link), std::nullopt);

    put_file(set, "the user's save");
    script.report_save(set, json::Object{{"tracks", 1}});
    EXPECT_EQ(saves.wait_for(1).at(0).uids, json::Value(json::Object{{"tracks", 1}}));
    // Uids that are not an object are dropped, but the save itself still counts.
    script.report_save(set, json::Array{1, 2});
    EXPECT_EQ(saves.wait_for(2).at(1).uids.has_value(), false);
    EXPECT_EQ(live_set_path(link), set);
    EXPECT_EQ(status_changes, 1);

    // Without a set the message means that the path is no longer known: the status changes, and no
    // save is reported.
    script.send("saved");
    script.settle();
    EXPECT_EQ(live_set_path(link), std::nullopt);
    EXPECT_EQ(status_changes, 2);
    EXPECT_EQ(saves.size(), 2U);
}

TEST_F(LinkConnection, NamesTheWriterOfASetThatLiveSavedOverBeforeLoadingIt) {
    const TempFolder folder;
    const auto set = folder / "Song.als";
    ScriptedLive script(link);
    script.hello(set);

    put_file(set, "merged");
    // Live saves here without having loaded our write, so that save is reported with the label.
    // The hello that follows says the set was loaded, which settles the matter for the next save.
    expect_own_write(link, set, "merge 1");
    put_file(set, "the set that Live still had open");
    script.report_save(set);
    script.hello(set);
    put_file(set, "a save after loading");
    script.report_save(set);

    const auto reported = saves.wait_for(2);
    EXPECT_EQ(reported.at(0).written_over, "merge 1");
    EXPECT_EQ(reported.at(1).written_over, std::nullopt);
}

TEST_F(LinkConnection, RefusesAProgramThatIsNotLiveBeforeReadingAWord) {
    if (is_under_wine()) GTEST_SKIP() << "Wine does not say which program holds a connection";
    // This test's own program is of the same user, but not named as Live is.
    ASSERT_TRUE(eventually([&] { return link.port != 0; }));
    const auto stranger = must(os::TcpStream::connect_loopback(link.port));
    // The hello is well formed, so the refusal can only come from who sent it.
    must(stranger->write_some(R"({"v":1,"type":"hello"})"
                              "\n"));

    std::array<char, 64> buffer{};
    EXPECT_TRUE(eventually([&] { return !stranger->read_some(buffer, 100ms); }));
    EXPECT_EQ(link_hello_count(link), 0U);
    EXPECT_EQ(link.writer.copy(), nullptr);
}

TEST_F(LinkConnection, ANewerLiveTakesThePlaceOfTheOneBefore) {
    ScriptedLive hanging(link);
    hanging.hello();
    hanging.on("ping", nullptr);

    ScriptedLive next(link);
    next.hello(to_path("C:/Song.als"));

    // The clock has not moved, so it is the newer hello and not the unanswered ping that ends the
    // older connection.
    EXPECT_TRUE(eventually([&] { return hanging.was_dropped(); }));
    EXPECT_TRUE(is_connected(link));
    EXPECT_EQ(link_hello_count(link), 2U);
    must(send_to_live(link, "follow"));
    next.await("follow");
    EXPECT_THAT(hanging.received("follow"), testing::IsEmpty());
}

TEST_F(LinkConnection, ClosesAConnectionThatSaysNoHello) {
    ScriptedLive silent(link);
    silent.settle();
    // The limit is five seconds: four leave the connection open, the fifth closes it.
    clock.advance(4s);
    silent.settle();
    silent.settle();
    EXPECT_FALSE(silent.was_dropped());

    clock.advance(1s);
    EXPECT_TRUE(eventually([&] { return silent.was_dropped(); }));
}

TEST_F(LinkConnection, DropsALineTooLongForAnyMessageUnread) {
    ScriptedLive script(link);
    script.hello();
    // The padding alone is 256 KiB. The line is finished and below the limit that closes a
    // connection, so it is dropped and the next one is read as usual.
    script.send("pointer", {{"n", 1}, {"padding", std::string(262'144, 'x')}});
    script.send("pointer", {{"n", 2}});
    script.settle();

    ASSERT_EQ(passed_on.size(), 1U);
    EXPECT_EQ(passed_on.all()[0]["n"], 2);
    EXPECT_FALSE(script.was_dropped());
}

TEST_F(LinkConnection, HandsABurstOfSavesOfOneSetToOneThreadNewestLast) {
    const TempFolder folder;
    const auto set = folder / "Song.als";
    ScriptedLive script(link);
    script.hello();
    // Holding the gate keeps the first save from being finished while the others pile up. After
    // the release at most two come through: the one already under way and the newest, number 499.
    std::unique_lock holding(save_gate);

    for (int count = 0; count < 500; ++count)
        script.send("saved", {{"set", json::Object{{"path", to_text(set)}}}, {"uids", json::Object{{"n", count}}}});
    script.settle();
    holding.unlock();

    ASSERT_TRUE(eventually([&] {
        const auto last = saves.last();
        return last && last->uids == json::Object{{"n", 499}};
    }));
    EXPECT_LE(saves.size(), 2U);
}

TEST_F(LinkConnection, OurWritesThatLiveHasNotLoadedOutlastARestart) {
    const TempFolder folder;
    const auto merged = folder / "Song.als";
    const auto loaded = folder / "Other.als";
    link.own_writes.keep_in(folder / "own-writes.json");
    ScriptedLive script(link);
    script.hello(merged);
    put_file(merged, "merged");
    expect_own_write(link, merged, "merge 1");
    put_file(loaded, "switched");
    expect_own_write(link, loaded, "switch 1");
    // This hello shows that Live has loaded the second set, so its entry is settled, while the
    // write to the first set that follows stays open.
    script.hello(loaded);
    put_file(merged, "merged again");
    expect_own_write(link, merged, "merge 2");

    // A second object on the same file stands for the next run; it knows nothing but what was
    // stored.
    link::OwnWrites next_run;
    next_run.keep_in(folder / "own-writes.json");
    // The script connects again and says hello for the set that Live still holds.
    next_run.note_hello(1);

    EXPECT_TRUE(next_run.awaits_loading(merged, 1));
    EXPECT_FALSE(next_run.awaits_loading(loaded, 1));
    put_file(merged, "the set that Live still had open");
    put_file(loaded, "a save after loading");
    EXPECT_EQ(next_run.written_over(merged, 1), "merge 2");
    EXPECT_EQ(next_run.written_over(loaded, 1), std::nullopt);
}

TEST_F(LinkConnection, WaitsForAPortThatIsTaken) {
    auto other_program = must(os::TcpListener::on_loopback(0));
    const auto port = other_program->port();
    link::LiveLink second{clock, threads, events, opener};
    // Declared after `second`, which its thread uses by reference, so that it is destroyed first.
    const ScopedThread listener([&] { run_live_link_listener(second, port, {}, identify_peer()); });

    // The listener must already be waiting on the clock, or the ten seconds could pass before its
    // wait begins and the retry would not come.
    ASSERT_TRUE(clock.await_waiters());
    EXPECT_EQ(second.port, 0);
    other_program.reset();
    clock.advance(10s);
    EXPECT_TRUE(eventually([&] { return second.port == port; }));
}

}  // namespace
}  // namespace tessolar::test
