/*
 * Checks what the panel and the tray are told about projects, both from the local files alone and
 * from the poll that asks the service. The local tests write files into the project folder and
 * compare the JSON answer. The poll tests change the service, run one pass, and look at the events
 * and tray texts it left. The last test starts the repeating poll and drives it with the test
 * clock.
 */
#include <gmock/gmock.h>

#include "collab/drafts/queue.h"
#include "collab/drafts/save_hook.h"
#include "collab/status/local.h"
#include "collab/status/poll.h"
#include "collab/support/shared_song.h"
#include "json/read.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;

using LocalStatus = SharedSong;

TEST_F(LocalStatus, IsEmptyWhereNothingCanBeRead) {
    EXPECT_EQ(local_status(ada.collab, "elsewhere"), json::Value());

    // One file is broken JSON and the other is an object where a list belongs. Both count as
    // empty, giving 0 waiting and an empty "newer", and the rest of the status is still answered.
    put_file(folder / ".tessolar" / "queue.json", "{");
    put_file(folder / ".tessolar" / "carried.json", "{}");
    const json::Value expected =
        json::Object{{"folder", to_text(folder)}, {"state", ada.project(id).state}, {"waiting", 0},
                     {"stopped", nullptr},        {"lastBackup", nullptr},          {"newer", json::Array{}}};
    EXPECT_EQ(local_status(ada.collab, id), expected);
}

TEST_F(LocalStatus, ShowsDraftsAndCarriedDataWhileAFlowHoldsTheProject) {
    ada.save(set, song("track Bass\n"));
    on_set_saved(ada.collab, set, std::nullopt);
    must(change_queue(folder, [](Queue& queue) { queue.stopped = "Refused."; }));
    // The time of the last backup is taken from this file's modification time, not from its
    // contents.
    must(os::set_modified(folder / ".tessolar" / "last-pack.json", clock.now()));
    put_file(folder / ".tessolar" / "carried.json", R"([{"track":"Lead","device":"Glimmer","n":2},{"track":"Pad"}])");

    // A running flow holds this lock, and the status has to be answered all the same.
    const auto lock = project_lock(ada.collab, id);
    const auto status = local_status(ada.collab, id);
    EXPECT_EQ(status["waiting"], 1);
    EXPECT_EQ(status["stopped"], "Refused.");
    EXPECT_EQ(status["lastBackup"], "2025-06-01T12:00:02.000Z");
    // Only track and device are passed on: "n" is dropped, and a device that is not named becomes
    // null.
    EXPECT_EQ(status["newer"],
              must(json::parse(R"([{"track":"Lead","device":"Glimmer"},{"track":"Pad","device":null}])")));
}

struct StatusPoll : SharedSong {
    /// The status events of one pass.
    std::vector<json::Value> poll() {
        // Drops the events of earlier passes, so that the answer holds those of this pass alone.
        ada.events.events.take();
        poll_status(ada.collab);
        return ada.events.payloads("collab://status");
    }

    void open_in_live(const Path& file) { ada.link.status.lock()->set_path = file; }
};

TEST_F(StatusPoll, TellsThePageWhenAProjectFallsBehind) {
    const auto base = service.head(id).id;
    EXPECT_EQ(poll().at(0)["behind"], false);

    service.add_version(id, {.set_bytes = song("track Bass\n")});
    const auto event = poll().at(0);
    EXPECT_EQ(event["projectId"], id);
    EXPECT_EQ(event["behind"], true);
    EXPECT_EQ(event["baseVersionId"], base);
    EXPECT_EQ(event["baseNumber"], 1);
    EXPECT_EQ(event["status"]["head"]["number"], 2);

    // An answer without a head cannot show that the project is behind. It is still handed to the
    // page unchanged.
    service.inject("*", sandbox::fault::answer(200, R"({"unknown":[1]})"));
    const auto headless = poll().at(0);
    EXPECT_EQ(headless["behind"], false);
    EXPECT_EQ(headless["status"], must(json::parse(R"({"unknown":[1]})")));
}

TEST_F(StatusPoll, TheTrayNamesOnlyTheProjectThatIsOpenInLive) {
    const auto other_folder = ada.place_project(add_project("Song 2"));
    service.add_version(id, {.set_bytes = song("track Bass\n")});
    poll();
    EXPECT_EQ(ada.tray.collab_status(), std::nullopt);

    open_in_live(set);
    poll();
    EXPECT_EQ(ada.tray.collab_status(), "New version in Song: Get changes in the panel.");

    // The other project has no new version, so opening its set clears the text about Song.
    open_in_live(other_folder / "Song.als");
    poll();
    EXPECT_EQ(ada.tray.collab_status(), std::nullopt);
}

TEST_F(StatusPoll, PassesOverWhatFailsAndDoesNothingWhileSignedOut) {
    // Three projects fail or succeed in one pass: one whose folder is gone, one whose requests are
    // answered with 500, and the last, which must still get its event.
    must(os::remove_tree(ada.place_project(add_project("Deleted"))));
    const auto last = add_project("Last");
    ada.place_project(last);
    service.inject("*" + id + "*", sandbox::fault::answer(500));
    const auto events = poll();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]["projectId"], last);

    must(ada.user.account.remove_sign_in());
    EXPECT_TRUE(poll().empty());
    // Still the one text from the first pass: a pass while signed out does not touch the tray.
    EXPECT_EQ(ada.tray.collab_statuses.size(), 1U);
}

TEST_F(StatusPoll, RunsEveryHalfMinuteBeginningAfterTheFirst) {
    start_status_poll(ada.collab);
    for (std::size_t passes = 0; passes < 3; ++passes) {
        // Waiting until the poll sleeps on the clock keeps an advance from coming too early. In
        // the first round 29 seconds bring no pass; the 30th second brings one, which the second
        // round counts after 59 seconds.
        ASSERT_TRUE(clock.await_waiters());
        clock.advance(29s);
        ASSERT_TRUE(clock.await_waiters());
        EXPECT_EQ(ada.tray.collab_statuses.size(), passes);
        clock.advance(1s);
    }
}

}  // namespace
}  // namespace tessolar::test
