/*
 * Tests what a listener, a member whose copy is read-only, gets from the collaboration flows. Ada
 * publishes versions to a simulated service and Lee's computer fetches them with get_changes. By
 * default a new version lands in a set file of its own beside the earlier ones; after
 * work_in_place it replaces the one set, and the text it replaces goes to the kept copies. Flows
 * that would change the project are refused on Lee's computer before a request goes out.
 */
#include <future>

#include "base/support/eventually.h"
#include "collab/kept/copies.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/review/reviews.h"
#include "collab/share/share.h"
#include "collab/support/band.h"

namespace tessolar::test {
namespace {

struct Listening : Band {
    Listening() { join(lee, sandbox::Role::listener); }

    Computer lee{world, "Lee"};
};

TEST_F(Listening, EachNewVersionArrivesBesideTheLast) {
    EXPECT_EQ(folder(lee), collab::read_only_root(lee.places) / "Song");
    EXPECT_EQ(get_changes(lee), (json::Object{{"upToDate", true}}));

    publish(ada, "melody", "hook");
    EXPECT_EQ(get_changes(lee), (json::Object{{"lines", json::Array()}, {"number", 2}, {"setName", "Song (v2).als"}}));
    ada.save(folder(ada) / "Samples" / "bass.wav", "hum");
    publish(ada, "clip root notes", "file Samples/bass.wav");
    EXPECT_EQ(get_changes(lee)["setName"], "Song (v3).als");

    EXPECT_EQ(set_text(lee), head_text());
    EXPECT_EQ(lee.opener.paths.last(), lee.set_of(id));
    EXPECT_EQ(contents_of(folder(lee) / "Samples" / "bass.wav"), "hum");
    EXPECT_EQ(contents_of(folder(lee) / "Song.als"), first_song);
    // The project still records "Song.als" as its main name, although the set in use is "Song
    // (v3).als".
    EXPECT_EQ(state(lee).main_set_name, "Song.als");
}

TEST_F(Listening, ASetThatIsRefreshedInPlaceIsKeptFirst) {
    work_in_place(lee);
    edit(lee, "melody", "doodle");
    publish(ada, "melody", "hook");

    EXPECT_EQ(get_changes(lee)["setName"], "Song.als");

    EXPECT_EQ(set_text(lee), head_text());
    // A listener cannot share, so without this copy the doodle would be lost when the set is
    // overwritten.
    const auto copy = collab::list_kept_copies(folder(lee), "").at(0);
    EXPECT_EQ(copy.why, "refresh");
    EXPECT_EQ(contents_of(collab::layout::before_merge_file(folder(lee), copy.id, ".als")),
              song_with({{"melody", "doodle"}}));
}

TEST_F(Listening, ARefreshThatWaitedForAnotherFindsItsWorkDone) {
    publish(ada, "melody", "hook");
    std::future<json::Value> second;
    // Runs while the first refresh waits for its status answer. The second has by then read a
    // state that still says version 1, so once its turn comes it has to look again.
    service.inject("GET */status", sandbox::fault::before([&] {
                       // A flow reads the sign-in after the state and before it waits for the project.
                       const auto reads = lee.user.credentials.reads.load();
                       second = std::async(std::launch::async, [&] { return get_changes(lee); });
                       EXPECT_TRUE(eventually([&] { return lee.user.credentials.reads > reads; }));
                   }));

    EXPECT_EQ(get_changes(lee)["setName"], "Song (v2).als");
    // The second has to wait for the first, so its result is collected here and not inside the
    // hook.
    EXPECT_EQ(second.get(), (json::Object{{"upToDate", true}}));
}

TEST_F(Listening, NothingThatChangesTheProjectIsAllowed) {
    edit(lee, "melody", "doodle");
    service.forget_requests();

    for (const auto& result : {share_version(lee.collab, id, "", false, collab::Skip{}), undo_merge(lee.collab, id),
                               send_for_review(lee.collab, id, ""), review_open(lee.collab, id, "r"),
                               review_accept(lee.collab, id, "r", "")}) {
        EXPECT_EQ(failure_of(result), "This is a read-only copy. Listeners cannot change the project.");
    }
    EXPECT_EQ(must(review_close(lee.collab, id, "r")), json::Object());
    EXPECT_THAT(service.requests(), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
