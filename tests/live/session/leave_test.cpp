/*
 * Follows a live session to its end and checks what remains: the message to the script, the
 * session shown, the record of the live work in the project folder, and the version made from the
 * last save. A session can end by leaving, by quitting, by a report from the script or because
 * Live no longer shows the set. The record links the tests, since a later join reads from it
 * whether a set belongs to the live work that ended.
 */
#include "live/session/leave.h"

#include "collab/project/record_file.h"
#include "live/session/join.h"
#include "live/session/save_version.h"
#include "live/session/work_record.h"
#include "live/support/live_story.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

using namespace test;

class Leave : public LiveStory {
protected:
    /// Runs the saving on this thread, and answers how long it waited.
    Duration save_version() {
        // Measured on the sandbox's clock, so the answer is the simulated time spent waiting, not
        // the time that the test takes.
        const Instant start = world.clock.steady_now();
        save_live_work_version(ada.live, {id, "2025-06-01T12:00:00.000Z", "2025-06-01T12:00:00.000Z"});
        return world.clock.since(start);
    }

    const std::string jam = song + "track Jam\n";
};

TEST_F(Leave, WhatWasNotEvenSavedBecomesAVersion) {
    ada.go_live(id, parsed(R"({"me": {"peer": "a"}, "peers": [{"peer": "a"}, {"peer": "b"}]})").members());
    ada.ableton->edit(jam);
    ada.windows.in_front = ada.live_window;
    world.clock.advance(1s);

    // Leaving names a project, and a session of another one goes on undisturbed.
    leave_if_project(ada.live, "another-project");
    EXPECT_EQ(ada.shown_session()["state"], "live");
    leave_if_project(ada.live, id);

    ada.ableton->script.await("session_end");
    EXPECT_EQ(ada.shown_session(), parsed(formatted(R"({{"projectId": "{}", "state": "left", "detail": "left",
        "peers": [], "role": "owner", "error": null, "me": null, "later": [], "following": null, "activity": [],
        "match": null, "delay": null, "pointers": true, "sounds": null}})",
                                                    id)));
    EXPECT_EQ(read_live_work(folder),
              (LiveWork{.since = "2025-06-01T12:00:00.000Z", .ended = "2025-06-01T12:00:01.000Z", .alone = false}));

    // Until now the edit existed only in Live. The version is made in the background after this
    // tick, hence the polling.
    ada.live.autosave.autosave_tick();
    ASSERT_TRUE(in_time([&] { return world.service.versions(id).size() == 2; }));
    EXPECT_EQ(world.service.set_bytes(world.service.head(id)), jam);
    EXPECT_EQ(world.service.head(id).note, "Live work, saved automatically");
}

TEST_F(Leave, LiveWorkEndsAtQuitOrAtTheNextStartSoThatTheNextJoinFollowsIt) {
    const std::string theirs = song + "track Pad\n";
    ada.go_live(id);
    world.clock.advance(1min);
    add_version(theirs);
    ada_saves(theirs + "track Bass\n");
    world.clock.advance(1s);

    end_live_work_at_quit(ada.live);

    ada.ableton->script.await("session_end");
    EXPECT_EQ(read_live_work(folder)->ended, "2025-06-01T12:01:01.000Z");
    EXPECT_EQ(must(join_live_work(ada.live, id, {}))["joined"], true);
    EXPECT_EQ(world.service.set_bytes(world.service.head(id)), theirs + "track Bass\n");

    // An earlier run that ended without quitting ended it with its last note.
    must(collab::write_record(collab::layout::live_work_file(folder), LiveWork{.since = "2025-06-01T11:00:00.000Z"}));
    // The clock stands at 12:01:01, so the file gets the time 11:06:01. With no end noted, this
    // last change to the file is taken as the end.
    must(os::set_modified(collab::layout::live_work_file(folder), world.clock.now() - 1h + 5min));
    close_unended_live_work(folder);
    EXPECT_EQ(read_live_work(folder)->ended, "2025-06-01T11:06:01.000Z");
}

TEST_F(Leave, TheRecordKeepsTheLastSaveOfThisLiveWorkOnly) {
    ada.go_live(id);
    ada_saves(jam);
    // The record is written in the background after the save, so reading it at once could come too
    // early.
    ASSERT_TRUE(in_time([&] { return read_live_work(folder).has_value(); }));
    const auto running = read_live_work(folder).value();
    EXPECT_TRUE(!running.fp.empty() && !running.ended && running.alone);

    leave_if_project(ada.live, id);
    EXPECT_EQ(read_live_work(folder)->fp, running.fp);

    ada.go_live(id);
    leave_if_project(ada.live, id);
    // Nothing was saved in the second session, so its record starts empty instead of taking over
    // the fingerprint of the first.
    EXPECT_EQ(read_live_work(folder)->fp, "");
}

TEST_F(Leave, ASessionThatNeverGotIntoTheRoomLeavesNothingBehind) {
    // Joined but never reported as live: the script is still told to stop, yet there is no work to
    // record or to save.
    must(join_live_work(ada.live, id, {}));

    leave_if_project(ada.live, id);

    ada.ableton->script.await("session_end");
    EXPECT_EQ(ada.shown_session()["state"], "left");
    EXPECT_FALSE(read_live_work(folder));
    EXPECT_FALSE(ada.live.autosave.is_save_pending());
}

TEST_F(Leave, ASessionEndsWhenLiveDoesNotShowItsSetAnyMore) {
    const auto ends_with = [&](std::string_view reason, const std::function<void()>& what_happens) {
        ada.open_in_live(set);
        ada.go_live(id);
        // Live reporting the same path again is no change of set, and must not end the session.
        ada.ableton->script.send("set_changed", {{"set", json::Object{{"path", to_text(set)}}}});
        ada.ableton->script.settle();
        EXPECT_EQ(ada.shown_session()["state"], "live");

        what_happens();

        EXPECT_EQ(ada.shown_session()["state"], "left");
        EXPECT_EQ(ada.shown_session()["error"], reason);
        EXPECT_FALSE(ada.live.session.get());
    };

    ends_with("live_closed", [&] { ada.close_live(); });
    EXPECT_FALSE(ada.live.autosave.is_save_pending());
    EXPECT_TRUE(read_live_work(folder)->ended);

    // The same set is open again, but in a new run of Live that knows nothing of the session, so
    // the session ends all the same.
    ends_with("live_restarted", [&] { ada.open_in_live(set); });
    ada.ableton->script.await("session_end", 0);
    ends_with("set_changed", [&] {
        ada.ableton->script.send("set_changed", {{"set", json::Object{{"path", "Other.als"}}}});
        ada.ableton->script.settle();
    });
    ada.ableton->script.await("session_end", 1);
}

TEST_F(Leave, TheScriptCanEndTheSessionButNotItsSuccessor) {
    ada.go_live(id);
    // This report comes from a session that gave way to a newer one; acting on it would end the
    // newer one.
    ada.ableton->report("left", {{"error", "replaced"}});
    EXPECT_EQ(ada.shown_session()["state"], "live");

    ada.ableton->report("left", {{"error", "removed"}});

    EXPECT_EQ(ada.shown_session()["error"], "removed");
    EXPECT_FALSE(ada.live.session.get());
    EXPECT_TRUE(ada.live.autosave.is_save_pending());
    // A late report must not bring an ended session back.
    ada.ableton->report("live");
    EXPECT_EQ(ada.shown_session()["state"], "left");
}

TEST_F(Leave, TheVersionWaitsForTheLastSaveButNotForEver) {
    ada.save(set, jam);
    // The pending save never arrives. With Live open, the waits add up to 139 s, and then the
    // version is made from what is on disk. With Live closed, only the first 15 s are spent.
    ada.live.autosave.set_pending_live_save(set);
    EXPECT_EQ(save_version(), 15s + 120s + 4s);
    EXPECT_EQ(world.service.set_bytes(world.service.head(id)), jam);

    ada.close_live();
    EXPECT_EQ(save_version(), 15s);
}

TEST_F(Leave, NoVersionIsMadeAfterARejoinOrPastAReview) {
    ada.go_live(id);
    ada.save(set, jam);
    // The session is running again, so its set is still changing and no version may be made. The
    // second call comes after leaving, so that only the project's setting can hold it back.
    save_version();

    ada.ableton->report("error");
    leave_if_project(ada.live, id);
    world.service.set_review_flow(id, true);
    save_version();

    EXPECT_EQ(world.service.versions(id).size(), 1U);
}

TEST_F(Leave, AVersionFromOutsideTheLiveWorkIsNotOverwritten) {
    world.clock.advance(1h);
    // Made at 13:00, an hour after the times that save_version passes on, so it is not part of
    // that live work. The set is then kept beside the history, and version 2 stays the newest.
    add_version(song + "track Later\n");
    ada.save(set, jam);

    save_version();

    EXPECT_EQ(world.service.head(id).number, 2);
    EXPECT_EQ(world.service.set_bytes(world.service.kept_versions(id).at(0)), jam);
}

}  // namespace
}  // namespace tessolar::live
