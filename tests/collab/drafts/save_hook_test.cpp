/*
 * Writes sets into a project folder, reports them to on_set_saved and checks what comes of each
 * report: a draft in the queue, a kept copy, an error event or nothing. The file is written before
 * the report, because the hook reads the set from disk. The tests read the results back from the
 * folder, so they compare whole set texts and not just counts. Most breakage is made on disk, by
 * removing or damaging a file or putting a folder in its place.
 */
#include "collab/drafts/save_hook.h"

#include <gmock/gmock.h>

#include "collab/drafts/queue.h"
#include "collab/kept/copies.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/support/shared_song.h"
#include "json/read.h"
#include "link/support/scripted_live.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;
using testing::ElementsAre;

struct SaveHook : SharedSong {
    void save(const Path& file, std::string_view text, const std::optional<json::Value>& ids = std::nullopt) {
        ada.save(file, text);
        on_set_saved(ada.collab, file, ids);
    }

    // Follows the order of the queue, which is oldest first, and unpacks nothing: the packed file
    // holds the same text that was saved.
    std::vector<std::string> queued_sets() {
        std::vector<std::string> sets;
        for (const auto& draft : read_queue(folder).items) sets.push_back(contents_of(join_rel(folder, draft.packed)));
        return sets;
    }

    // Needs at least one queued draft, since it takes the last item as the newest.
    json::Value newest_computer() {
        const auto manifest = join_rel(folder, read_queue(folder).items.back().manifest);
        return must(json::parse(contents_of(manifest)))["computer"];
    }

    /// What the kept copies hold, newest first.
    std::vector<std::string> kept_sets() {
        std::vector<std::string> sets;
        for (const auto& copy : list_kept_copies(folder, "")) {
            sets.push_back(contents_of(layout::before_merge_file(folder, copy.id, ".als")));
        }
        return sets;
    }

    // Also checks that the errors with this code name the shared project, so a message sent for a
    // wrong project fails the test even if its text is right.
    std::vector<std::string> messages(std::string_view code) {
        std::vector<std::string> texts;
        for (const auto& error : ada.errors(code)) {
            EXPECT_EQ(error["projectId"], id);
            texts.push_back(error["message"].text());
        }
        return texts;
    }
};

TEST_F(SaveHook, KeepsWhatLiveReportsAsADraftAndWakesTheUploader) {
    ada.start_link();
    ScriptedLive live(ada.link);
    live.hello(set);
    ada.save(set, song("track Bass\n"));
    live.report_save(set);

    // The queue is read after the wake, because the report is handled apart from this thread. The
    // 30 s are a limit for the wait, not a delay.
    ASSERT_TRUE(ada.collab.drafts_wake.wait_real_time(30s));
    EXPECT_THAT(queued_sets(), ElementsAre(song("track Bass\n")));
    EXPECT_EQ(read_queue(folder).items.at(0).summary, "Added Bass.");
    EXPECT_TRUE(ada.progress_steps().empty());
}

TEST_F(SaveHook, ABurstOfSavesIsPackedOnceAfterTheLast) {
    clock.hold_sleeps();
    ScopedThread first([&] { save(set, song("track Bass\n")); });
    ASSERT_TRUE(clock.await_waiters());
    clock.advance(1s);
    ScopedThread second([&] { save(set, song("track Lead\n")); });
    // Two waiters prove that the first save is still asleep when the second one begins, which
    // makes this a burst.
    ASSERT_TRUE(clock.await_waiters(2));

    clock.advance(1s);
    first.join();
    // The first save slept from 0 s and ends at 2 s, but leaves the packing to the second. That
    // one slept from 1 s, so it packs at 3 s.
    EXPECT_TRUE(queued_sets().empty());
    clock.advance(1s);
    second.join();
    EXPECT_THAT(queued_sets(), ElementsAre(song("track Lead\n")));
}

TEST_F(SaveHook, ASaveWithoutChangesLeavesNothingAndItsRepeatNeedsNoEngine) {
    std::vector<std::string> noted;
    ada.collab.live_work.note_live_work_save = [&](auto&&, auto, std::string_view fp) { noted.emplace_back(fp); };
    save(set, song("track Bass\n"));
    // The extra line break changes the bytes of the file but not the set, so no second draft may
    // come of it.
    save(set, song("\ntrack Bass\n"));
    ada.engine.stop_engine();
    // The file is the same as at the report before, so this has to succeed with the engine
    // stopped.
    on_set_saved(ada.collab, set, std::nullopt);

    const auto fp = read_queue(folder).items.at(0).fp;
    // Three names are one draft: its manifest, its packed set and its diff.
    EXPECT_EQ(names_in(folder / ".tessolar" / "drafts").size(), 3U);
    // The save is noted with the draft's fingerprint each time, also when no new draft is made.
    EXPECT_THAT(noted, ElementsAre(fp, fp, fp));
    EXPECT_TRUE(messages("draft_failed").empty());
}

TEST_F(SaveHook, GoingBackToAnEarlierSetIsADraftToo) {
    // The third set equals the first but differs from the one just before it, and that is what
    // counts. A search through all queued drafts for an equal one would lose the step back.
    for (const auto* more : {"track Bass\n", "", "track Bass\n"}) save(set, song(more));
    EXPECT_THAT(queued_sets(), ElementsAre(song("track Bass\n"), song(), song("track Bass\n")));
}

TEST_F(SaveHook, TheSaveThatPreparesASoundIsNoDraft) {
    ada.collab.live_work.sound_in_preparation = [&](const Path& saved) { return saved == set; };
    save(set, song("track Bass\n"));
    EXPECT_TRUE(queued_sets().empty());
}

TEST_F(SaveHook, ADraftTellsWhatThisComputerLacksAndLivesIdsWhenTheyFit) {
    ada.lack("plugin Glimmer");
    // One track and one return, which fits the set below with its Reverb. A plain song() has no
    // return to match 12, so the same ids are left out there.
    const auto ids = must(json::parse(R"({"tracks":[11],"returns":[12]})"));

    save(set, song("  plugin VST3 Glimmer\nreturn Reverb\n"), ids);
    EXPECT_EQ(newest_computer()["liveIds"], ids);
    EXPECT_EQ(newest_computer()["platform"], "windows");
    EXPECT_EQ(newest_computer()["missing"][0]["name"], "Glimmer");

    save(set, song("return Delay\n"));
    EXPECT_FALSE(newest_computer().contains("liveIds")) << "they belong to the save before";
    save(set, song(), ids);
    EXPECT_FALSE(newest_computer().contains("liveIds")) << "one too many";
}

TEST_F(SaveHook, WarnsOfAnotherSetUpToTwoFoldersDown) {
    // Idea.als lies two folders down and is warned of; Deep.als lies three down and passes without
    // a word.
    save(folder / "a" / "b" / "Idea.als", song());
    save(folder / "a" / "b" / "c" / "Deep.als", song());

    EXPECT_THAT(
        messages("other_set"),
        ElementsAre("Tessolar keeps track of Song.als in this project. Changes saved in Idea.als are not shared."));
    EXPECT_TRUE(queued_sets().empty());
}

TEST_F(SaveHook, IgnoresAFolderThatIsNoLongerListedAndAListenersCopy) {
    // Placing the project again moves its entry in the list to a new folder, so the save below
    // happens in a folder that the list no longer names.
    const auto listed = ada.place_project(id);
    save(set, song("track Bass\n"));

    auto state = must(read_state(listed));
    state.role = "listener";
    must(write_state(listed, state));
    save(listed / "Song.als", song("track Bass\n"));
    save(listed / "Idea.als", song());

    EXPECT_TRUE(queued_sets().empty());
    EXPECT_TRUE(read_queue(listed).items.empty());
    // For a listener even the warning about another set stays away, although Idea.als would cause
    // it for a member.
    EXPECT_EQ(ada.events.events.size(), 0U);
}

TEST_F(SaveHook, TellsOfASaveThatCouldNotBeKeptAndKeepsItAtTheNextReport) {
    const auto base = folder / ".tessolar" / "base.als";
    // Without the base the first save cannot be turned into a draft, though the set itself is
    // fine.
    must(os::remove_file(base));
    save(set, song("track Bass\n"));
    EXPECT_TRUE(queued_sets().empty());

    put_file(base, song());
    // The set has not changed since the failed report. It must still be packed now, so a failure
    // may not be remembered as a save already dealt with.
    on_set_saved(ada.collab, set, std::nullopt);
    EXPECT_THAT(queued_sets(), ElementsAre(song("track Bass\n")));

    must(os::remove_file(set));
    on_set_saved(ada.collab, set, std::nullopt);
    EXPECT_THAT(messages("draft_failed"),
                ElementsAre(testing::StartsWith("Could not keep this save as a draft. The set engine could not do"),
                            "Could not keep this save as a draft. Song.als is missing from the project folder."));
}

TEST_F(SaveHook, KeepsEverySaveAsACopyWhileTheStateIsDamagedAndNamesIt) {
    const auto state_file = layout::state_file(folder);
    // With a damaged state the save has nothing to be queued against. Both saves must survive as
    // copies, the second not replacing the first.
    put_file(state_file, "{");
    save(set, song("track Bass\n"));
    save(set, song("track Keys\n"));

    EXPECT_THAT(kept_sets(), ElementsAre(song("track Keys\n"), song("track Bass\n")));
    EXPECT_THAT(messages("draft_failed"),
                testing::Each(testing::StartsWith(
                    formatted("This save is kept as a copy, not as a draft. {} is damaged: ", state_file))));
    EXPECT_TRUE(queued_sets().empty());
}

TEST_F(SaveHook, DraftsASaveWhenTheListIsDamagedAndKeepsOneWhenTheListCannotBeRead) {
    // A damaged list can be made again from the states in the project folders, so this save still
    // becomes a draft.
    const auto list = put_file(projects_list_path(ada.places), "[{");
    save(set, song("track Bass\n"));
    EXPECT_THAT(queued_sets(), ElementsAre(song("track Bass\n")));

    must(os::remove_file(list));
    // A folder in place of the list makes the reading itself fail. That is no damage to repair, so
    // the save goes to the kept copies and the queue is left alone.
    must(os::create_folder(list));
    save(set, song("track Keys\n"));
    EXPECT_THAT(kept_sets(), ElementsAre(song("track Keys\n")));
    EXPECT_THAT(messages("draft_failed"),
                ElementsAre(testing::StartsWith("This save is kept as a copy, not as a draft. Could not read ")));
}

}  // namespace
}  // namespace tessolar::test
