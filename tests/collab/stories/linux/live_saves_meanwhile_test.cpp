// Live saves the set at the worst moment of a flow: just before the flow puts another file in its place.

#include "base/support/results.h"
#include "collab/drafts/upload.h"
#include "collab/kept/copies.h"
#include "collab/merge/get_changes.h"
#include "collab/project/layout.h"
#include "collab/review/reviews.h"
#include "collab/support/band.h"
#include "os/file_system.h"
#include "os/watch/calls_on_this_thread.h"

namespace tessolar::test {
namespace {

using collab::review_accept;
using collab::review_close;
using testing::ElementsAre;
namespace layout = collab::layout;

// Matching by prefix takes in the variants too, such as renameat, renameat2 and unlinkat.
bool is_move_or_removal(const FileCall& call) {
    return call.name.starts_with("rename") || call.name.starts_with("unlink");
}

// A move has two paths, and the file may be either of them.
bool names(const FileCall& call, const Path& file) {
    return call.path == file.string() || call.other == file.string();
}

/// Picks the first call that moves or removes the file, or the call after the first exchange with it.
using Chooser = std::function<bool(const FileCall&)>;
Chooser moving_or_removing(const Path& file) {
    return [file](const FileCall& call) { return names(call, file) && is_move_or_removal(call); };
}
Chooser exchanging(const Path& file) {
    // On Linux, renameat2 is the call that can swap two files in one step, which a plain rename
    // cannot do.
    return [file](const FileCall& call) { return names(call, file) && call.name == "renameat2"; };
}
Chooser after_exchanging(const Path& file) {
    // Remembers the exchange and picks the next call, whatever file that one names. The exchange
    // itself answers false, because the save has to come after it.
    return [file, exchanged = false](const FileCall& call) mutable {
        if (exchanged) return true;
        exchanged = names(call, file) && call.name == "renameat2";
        return false;
    };
}

/// Picks the second call that moves another file onto this one, or this one away.
Chooser second_move_of(const Path& file) {
    // The count goes up only for calls that pass both tests before it, so their order matters. The
    // first such call gives 1, the second gives 2 and is picked, and later ones are not.
    return [file, moves = 0](const FileCall& call) mutable {
        return names(call, file) && is_move_or_removal(call) && ++moves == 2;
    };
}

// Runs a whole flow on this thread and lets a save by Live happen between two of its file calls. A
// test chooses the moment with a Chooser, holds the result of saves_before while the flow runs,
// and then checks that the saved text still exists as the set, as a draft or as a kept copy.
struct LiveSavesMeanwhile : Band {
    /// While it lives, Live saves `saved` into `file` once, just before the first call that `chosen` picks.
    WatchedCalls saves_before(Computer& computer, const Path& file, std::string saved, Chooser chosen) {
        return {folder(computer), [&computer, file, saved = std::move(saved), chosen = std::move(chosen),
                                   done = false](const FileCall& call) mutable {
                    if (done || !chosen(call)) return;
                    computer.save(file, saved);
                    done = true;
                }};
    }

    bool is_drafted(std::string_view set) {
        // Sends what is queued first, since the service can only show drafts that have reached it.
        must(collab::flush_drafts(bo.collab, bo.client, folder(bo)));
        const auto drafts = service.drafts(id);
        return std::ranges::any_of(drafts, [&](const auto& draft) { return service.set_bytes(draft) == set; });
    }

    /// Getting changes on `computer`, while Live saves `saved` at the chosen moment, fails and leaves that save as the
    /// set, on the base from before.
    void expect_getting_changes_to_keep(Computer& computer, const std::string& saved, Chooser chosen) {
        // Read before the flow, to show afterwards that a failed merge did not move the base
        // forward.
        const auto base = state(computer).base_version_id;
        {
            // The block ends the watching before the checks below.
            const auto live = saves_before(computer, computer.set_of(id), saved, std::move(chosen));
            EXPECT_EQ(failure_of(collab::get_changes(computer.collab, id)),
                      "Live saved your set while Tessolar was getting changes. Get changes again.");
        }
        EXPECT_EQ(set_text(computer), saved);
        EXPECT_EQ(state(computer).base_version_id, base);
    }

    /// Bo sends a review, and Ada listens. Answers the review.
    std::string heard_review(std::string_view from = "root notes", std::string_view to = "walking") {
        // Replaces one piece of Bo's set, so "from" must still be in it. A second review in the
        // same test has to start from what the first one left there.
        edit(bo, from, to);
        auto review = must(collab::send_for_review(bo.collab, id, ""))["reviewId"].text();
        // Opening the review builds the preview on Ada's computer.
        must(collab::review_open(ada.collab, id, review));
        return review;
    }

    /// The sets kept from Ada's preview, newest first.
    std::vector<std::string> kept_previews() {
        std::vector<std::string> sets;
        for (const auto& copy : collab::list_kept_copies(folder(ada), "Song.als")) {
            sets.push_back(contents_of(collab::layout::before_merge_file(folder(ada), copy.id, ".als")));
        }
        return sets;
    }

    const Path preview = folder(ada) / "Song (review - Bo).als";
};

TEST_F(LiveSavesMeanwhile, AMergeInPlaceThatLiveSavedOverAfterItsComparisonIsTakenBackAndTheSaveDrafted) {
    work_in_place(bo);
    publish(ada, "melody", "Ada's tune");
    // Before the swap, the save is what the swap takes out; after it, the save lies over the
    // merged set. Both have to end with the save as the set.
    const std::vector<std::pair<std::string, Chooser>> moments{
        {"just before the merged set is swapped in", exchanging(bo.set_of(id))},
        {"just after it was swapped in", after_exchanging(bo.set_of(id))},
    };
    for (const auto& [moment, chosen] : moments) {
        SCOPED_TRACE(moment);
        edit(bo, "root notes", "Bo's bass");
        const auto saved = song_with({{"root notes", "Bo's bass, louder"}});
        expect_getting_changes_to_keep(bo, saved, chosen);
        EXPECT_TRUE(is_drafted(saved));
        // Puts "root notes" back into the set, because the next edit looks for that text. The base
        // has not moved, so Ada's version is still there to get.
        bo.save(bo.set_of(id), contents_of(layout::base_set(folder(bo))));  // for the next moment
    }
}

TEST_F(LiveSavesMeanwhile, AMergeInPlaceThatKeepsItsSetInsideTheFolderKeepsASaveMadeJustBefore) {
    // Ada's set names a file beside Bo's project, which only his computer has: the merged set is packed again without
    // it.
    bo.save(folder(bo).parent_path() / "beside.wav", "Bo's own");
    work_in_place(bo);
    publish(ada, "  clip root notes\n", "  file ../beside.wav\n  clip root notes\n");
    edit(bo, "melody", "Bo's tune");
    const auto saved = song_with({{"melody", "Bo's tune, louder"}});
    // The moment here is the second move that involves the set, not an exchange.
    expect_getting_changes_to_keep(bo, saved, second_move_of(bo.set_of(id)));
    EXPECT_TRUE(is_drafted(saved));
}

TEST_F(LiveSavesMeanwhile, AListenersRefreshInPlaceThatLiveSavedOverJustAfterTheSwapIsNoRefresh) {
    Computer lee{world, "Lee"};
    join(lee, sandbox::Role::listener);
    work_in_place(lee);
    publish(ada, "melody", "hook");
    // Lee has not changed anything himself, yet his save must count as much as an edit and stop
    // the refresh. A listener's save is not looked for among the drafts.
    expect_getting_changes_to_keep(lee, song_with({{"melody", "Lee's doodle"}}), after_exchanging(lee.set_of(id)));
}

TEST_F(LiveSavesMeanwhile, ARebuiltPreviewIsSwappedInAndWhatItReplacedIsKeptExactly) {
    const auto review = heard_review();
    const auto built = contents_of(preview);
    const auto saved = song_with({{"root notes", "walking, quieter"}});
    {
        // The save lands before the swap, so the swap takes it out of the preview's place. It must
        // turn up among the kept copies, and the preview must equal the first build.
        const auto live = saves_before(ada, preview, saved, exchanging(preview));
        must(collab::review_open(ada.collab, id, review));
    }
    EXPECT_EQ(contents_of(preview), built);
    EXPECT_THAT(kept_previews(), ElementsAre(saved));
}

TEST_F(LiveSavesMeanwhile, ASaveIntoAPreviewJustRebuiltIsTheListenersOwnAndIsKeptWhenTheReviewCloses) {
    const auto review = heard_review();
    const auto saved = song_with({{"root notes", "walking, with a fill"}});
    {
        // This time the save lands on the rebuilt preview. It stays there while the review is open
        // and is kept when the review closes.
        const auto live = saves_before(ada, preview, saved, after_exchanging(preview));
        must(collab::review_open(ada.collab, id, review));
    }
    EXPECT_EQ(contents_of(preview), saved);
    must(review_close(ada.collab, id, review));
    EXPECT_FALSE(os::exists(preview));
    const auto kept = kept_previews();
    // Stops the test here if nothing was kept, since front() on an empty vector is undefined.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), saved);
}

TEST_F(LiveSavesMeanwhile, APreviewThatAReviewEndsWithGoesAmongTheKeptCopiesWithTheLastSave) {
    // One way for a review to end, with the edit that Bo sends for it.
    struct Ending {
        std::string name;
        std::pair<std::string, std::string> edit;
        std::function<Result<json::Value>(const std::string& review)> end;
    };
    const std::vector<Ending> endings{
        {"closing",
         {"root notes", "walking"},
         [&](const auto& review) { return review_close(ada.collab, id, review); }},
        {"accepting",
         {"walking", "slap"},
         [&](const auto& review) { return review_accept(ada.collab, id, review, ""); }},
    };
    for (const auto& [name, edit, end] : endings) {
        SCOPED_TRACE(name);
        const auto review = heard_review(edit.first, edit.second);
        // Counted anew for each ending, because the copy from the ending before is still there.
        const auto kept_before = kept_previews().size();
        // Differs for each ending, "walking, closing" and then "slap, accepting", so that an older
        // copy cannot pass for the new one.
        const auto saved = song_with({{"root notes", formatted("{}, {}", edit.second, name)}});
        {
            // The save comes just before the preview is first moved or removed. A flow that kept a
            // copy read earlier, and then removed the file, would lose it.
            const auto live = saves_before(ada, preview, saved, moving_or_removing(preview));
            must(end(review));
        }
        EXPECT_FALSE(os::exists(preview));
        const auto kept = kept_previews();
        // Exactly one more copy: the last save is kept, without a second copy of the preview as it
        // was before.
        ASSERT_EQ(kept.size(), kept_before + 1);
        EXPECT_EQ(kept.front(), saved);
    }
}

}  // namespace
}  // namespace tessolar::test
