/*
 * Checks how the link asks Live to open a set and how it learns that Live did so. A launch hands
 * the path to the recorded opener and then waits on the test clock for a hello; when the time runs
 * out, an error event appears. The tests move that clock by hand, and first await a waiter on it,
 * so that no time passes before the wait has begun.
 */
#include "link/open_set.h"

#include <gmock/gmock.h>

#include "base/support/eventually.h"
#include "base/support/locations.h"
#include "base/support/results.h"
#include "link/process_watcher.h"
#include "link/requests.h"
#include "link/support/listening_link.h"
#include "link/support/scripted_live.h"
#include "os/running_programs.h"

namespace tessolar::test {
namespace {

const Path song = to_path("C:/Music/Song.als");

struct OpeningASet : testing::Test, ListeningLink {
    ~OpeningASet() override { threads.stop_and_join(); }

    void watch_for_live() {
        threads.spawn("watcher", [this] {
            watch_live_process(link,
                               [] { return std::vector<std::string>{"explorer.exe", "Ableton Live 12 Suite.exe"}; });
        });
        ASSERT_TRUE(clock.await_waiters());
    }
};

TEST_F(OpeningASet, FailsWhenTheSystemRefuses) {
    opener.refuses = true;
    EXPECT_EQ(failure_of(launch_set_in_live(link, "p1", song)), "Could not open C:/Music/Song.als in Live.");
}

TEST_F(OpeningASet, IsConfirmedOnlyByANewHelloThatNamesIt) {
    ScriptedLive script(link);
    // This hello comes before the launch, so it confirms nothing: a minute later the error is
    // there, although Live had named the very same set.
    script.hello(song);
    must(launch_set_in_live(link, std::nullopt, song));
    EXPECT_EQ(opener.paths.last(), song);
    ASSERT_TRUE(clock.await_waiters());
    clock.advance(60s);
    EXPECT_EQ(json::compact(events.wait_for("collab://error")),
              R"({"code":"open_in_live","message":"Open Song.als in Live to continue.","projectId":null})");

    // Now the hello follows the launch, so the number of errors stays at the one from before.
    must(launch_set_in_live(link, std::nullopt, song));
    ASSERT_TRUE(clock.await_waiters());
    script.hello(song);
    clock.advance(60s);
    EXPECT_EQ(events.payloads("collab://error").size(), 1U);

    // Two hellos have been counted so far, hence the 2 below. The third names another set and does
    // not end the wait; the fourth does, although its case and slashes differ from the path asked
    // for.
    const ScopedThread live_loads([&] {
        if (!clock.await_waiters()) return;
        script.hello(to_path("C:/Music/Other.als"));
        script.hello(to_path("c:\\music\\SONG.als"));
    });
    EXPECT_TRUE(wait_for_set_loaded(link, song, 2));
    EXPECT_EQ(link_hello_count(link), 4U);
}

TEST_F(OpeningASet, WaitsSixMinutesForALiveThatIsStarting) {
    watch_for_live();
    EXPECT_EQ(events.payloads("collab://live").at(0)["starting"], true);

    must(launch_set_in_live(link, "p1", song));
    for (int minute = 0; minute < 6; ++minute) {
        // Two wait here, the process watcher and the opening. No error may show after 0 to 5
        // minutes; the sixth advance brings it.
        ASSERT_TRUE(clock.await_waiters(2));
        EXPECT_THAT(events.payloads("collab://error"), testing::IsEmpty());
        clock.advance(60s);
    }
    EXPECT_EQ(events.wait_for("collab://error").value()["projectId"], "p1");

    ASSERT_TRUE(clock.await_waiters());
    ASSERT_EQ(events.payloads("collab://live").size(), 2U);
    EXPECT_EQ(events.payloads("collab://live")[1]["starting"], false);
}

TEST(LiveProcess, IsKnownByItsFileName) {
    for (const auto* name : {"Ableton Live 12 Suite.exe", "ABLETON LIVE.EXE"})
        EXPECT_TRUE(link::is_live_exe_name(name));
    // A missing space, a further extension and a folder in front each rule a name out, so callers
    // must pass the bare file name.
    for (const auto* name : {"AbletonLive.exe", "Ableton Live 12.exe.bak", "C:\\Ableton Live 12.exe"}) {
        EXPECT_FALSE(link::is_live_exe_name(name)) << name;
    }
    EXPECT_THAT(os::running_programs(), testing::Contains(to_text(built_program("link_tests").filename())));
}

}  // namespace
}  // namespace tessolar::test
