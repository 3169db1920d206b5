// Live saves the user's own set at the worst moments of a switch to the room's version.

#include "collab/drafts/queue.h"
#include "collab/project/names.h"
#include "live/session/join.h"
#include "live/support/live_story.h"
#include "os/watch/calls_on_this_thread.h"

namespace tessolar::live {
namespace {

using namespace test;

/// Whether the call moves another file onto `file`, or `file` away.
bool moves(const FileCall& call, const Path& file) {
    return (call.path == file.string() || call.other == file.string()) && call.name.starts_with("rename");
}

class SwitchSaves : public LiveStory {
protected:
    /// A moment of the switch: just before the `move`th move onto the set, or just after it.
    struct Moment {
        std::string name;
        std::string room_set;
        int move;
        bool after;
    };

    /// While it lives, Live saves `saved` over the set once, at that moment.
    WatchedCalls saves_at(const Moment& moment, std::string saved) {
        return {folder, [this, moment, saved = std::move(saved), seen = 0, done = false](const FileCall& call) mutable {
                    if (done) return;
                    const bool due = moment.after ? seen == moment.move : moves(call, set) && seen + 1 == moment.move;
                    if (moves(call, set)) ++seen;
                    if (!due) return;
                    ada.save(set, saved);
                    done = true;
                }};
    }

    const std::string mine = song + "track Bass\n";
};

TEST_F(SwitchSaves, ASaveThatComesWhileTheVersionTakesTheSetsPlaceStaysAndIsDrafted) {
    // The room's version names a sample beside Ada's project, so it is packed again after it is swapped in.
    ada.save(folder.parent_path() / "beside.wav", "Ada's own");
    const auto outside = song + "track Pad\n  file ../beside.wav\n";
    const std::vector<Moment> moments{
        {"just after the version was swapped in", song + "track Pad\n", 1, true},
        {"just before a version that is packed again is swapped in", outside, 1, false},
        {"just before the version packed again takes its place", outside, 2, false},
        {"just after the version packed again took its place", outside, 2, true},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        const auto base = ada.project(id).state.base_version_id;
        open_room_on(add_version(moment.room_set, "a harder kick"));
        const auto saved = mine + "track " + moment.name + "\n";
        {
            const auto live = saves_at(moment, saved);
            EXPECT_EQ(failure_of(join_live_work(ada.live, id, {.switch_set = true})),
                      "Live saved your set while Tessolar was switching it. Join again to switch.");
        }
        EXPECT_EQ(contents_of(set), saved);
        EXPECT_EQ(ada.project(id).state.base_version_id, base);
        EXPECT_FALSE(ada.live.session.get());
        const auto queue = collab::read_queue(folder);
        ASSERT_FALSE(queue.items.empty());
        EXPECT_EQ(contents_of(collab::join_rel(folder, queue.items.back().packed)), saved);
    }
}

}  // namespace
}  // namespace tessolar::live
