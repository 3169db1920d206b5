/*
 * Tests merging as two members meet it: Ada publishes to a simulated service while Bo edits his
 * copy, and get_changes combines both against the version they share. A merge without conflicts is
 * written, recorded and opened at once; one with conflicts waits under a merge id until resolve
 * gets the answers. Undo goes back over applied merges with the records and copies kept in Bo's
 * project folder. The tests follow set text, project state, waiting drafts and kept copies through
 * these steps, also when a write, a launch or the service fails.
 */
#include <algorithm>
#include <optional>

#include "collab/drafts/queue.h"
#include "collab/drafts/upload.h"
#include "collab/kept/copies.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/placement.h"
#include "collab/merge/undo.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/resolve.h"
#include "collab/support/band.h"
#include "link/support/scripted_live.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
namespace layout = collab::layout;

struct Merging : Band {
    /// Both change the melody. Answers the merge that waits on Bo's computer.
    std::string quarrel() {
        // Ada's version is out before Bo fetches, so both sides differ from version 1 in the same
        // track and get_changes has to ask.
        publish(ada, "melody", "Ada's tune");
        edit(bo, "melody", "Bo's tune");
        return get_changes(bo)["mergeId"].text();
    }

    // "mine" keeps Bo's side of the track, "theirs" takes Ada's. The raw result is returned so
    // that tests can check refusals too.
    Result<json::Value> answer(std::string_view merge_id, std::string_view side) {
        return resolve(bo.collab, id, merge_id, json::Object{{"track:Lead", side}});
    }

    /// From now on Bo's merges go into his set itself, which his Live shows.
    ScriptedLive& work_in_place_in_live() {
        work_in_place(bo);
        bo.start_link();
        live_.emplace(bo.link);
        live_->hello(bo.set_of(id));
        return *live_;
    }

    /// Why each of Bo's kept copies was kept and what it holds, newest first.
    std::vector<std::pair<std::string, std::string>> kept_copies() {
        std::vector<std::pair<std::string, std::string>> copies;
        for (const auto& copy : collab::list_kept_copies(folder(bo), "")) {
            copies.emplace_back(copy.why, contents_of(layout::before_merge_file(folder(bo), copy.id, ".als")));
        }
        return copies;
    }

    /// The only record of a merge on Bo's computer.
    Path merge_record() {
        std::vector<Path> records;
        for (const auto& file : must(os::list_folder(layout::before_merge_dir(folder(bo))))) {
            // Base manifests also end in .json, so the first condition alone would count them as
            // records.
            if (file.name.ends_with(".json") && !file.name.ends_with(".base-manifest.json"))
                records.push_back(file.path);
        }
        EXPECT_EQ(records.size(), 1U);
        return records.front();
    }

private:
    // Empty until Bo's link runs, since the scripted Live connects to it. As a member of this
    // fixture it is destroyed before the computers in Band.
    std::optional<ScriptedLive> live_;
};

TEST_F(Merging, TwoPeopleEditShareAndEndUpWithTheSameSet) {
    const auto bos_own = song_with({{"root notes", "walking"}});
    const auto both = song_with({{"root notes", "walking"}, {"melody", "hook"}});
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    const auto adas_version = service.head(id);

    EXPECT_EQ(share(bo), (json::Object{{"behind", true}}));
    const auto bos_draft = service.drafts(id).back();
    bo.events.events.take();
    const auto merged = get_changes(bo);

    // The number is that of the version taken in. The combined set is still unshared; sharing it
    // below makes version 3.
    EXPECT_EQ(merged["number"], 2);
    EXPECT_EQ(merged["setName"], "Song (v2).als");
    EXPECT_THAT(merged["lines"][0].text(), HasSubstr("Ada"));
    EXPECT_THAT(bo.progress_steps(), ElementsAre("download", "merging", "saving", "opening", "upload"));
    EXPECT_EQ(bo.opener.paths.last(), folder(bo) / "Song (v2).als");
    EXPECT_EQ(set_text(bo), both);
    EXPECT_EQ(contents_of(folder(bo) / "Song.als"), bos_own);
    // The base becomes Ada's version and not the combined set, so that Bo's walking notes still
    // count as a change to share.
    EXPECT_EQ(contents_of(layout::base_set(folder(bo))), head_text());
    EXPECT_THAT(kept_copies(), ElementsAre(testing::Pair("merge", bos_own)));
    EXPECT_THAT(names_in(layout::merges_dir(folder(bo))), IsEmpty());

    const auto merge_draft = service.drafts(id).back();
    EXPECT_EQ(merge_draft.parent_id, bos_draft.id);
    EXPECT_EQ(merge_draft.second_parent_id, adas_version.id);
    EXPECT_EQ(service.set_bytes(merge_draft), both);
    EXPECT_EQ(state(bo).last_draft_id, merge_draft.id);

    EXPECT_EQ(share(bo)["number"], 3);
    EXPECT_EQ(head_text(), both);
    EXPECT_EQ(service.head(id).set.path, "Song.als");

    EXPECT_EQ(get_changes(ada)["lines"],
              json::Array{"Your copy had no changes of its own, so it now matches version 3."});
    EXPECT_EQ(set_text(ada), both);
    for (auto* computer : {&ada, &bo}) {
        EXPECT_EQ(get_changes(*computer), (json::Object{{"upToDate", true}}));
        EXPECT_EQ(share(*computer)["nothingToShare"], true);
    }
}

TEST_F(Merging, BringsNewFilesAndLeavesTheOnesThatOnlyThisComputerChanged) {
    bo.save(folder(bo) / "Samples" / "kick.wav", "Bo's kick");
    edit(bo, "clip four on the floor", "clip four on the floor, harder");
    ada.save(folder(ada) / "Samples" / "bass.wav", "hum");
    publish(ada, "clip root notes", "file Samples/bass.wav");

    get_changes(bo);

    EXPECT_EQ(contents_of(folder(bo) / "Samples" / "bass.wav"), "hum");
    EXPECT_EQ(contents_of(folder(bo) / "Samples" / "kick.wav"), "Bo's kick");
    share(bo);
    const auto files = service.head(id).files;
    const auto kick = std::ranges::find(files, "Samples/kick.wav", &sandbox::FileInfo::path);
    ASSERT_NE(kick, files.end());
    EXPECT_EQ(service.content(kick->sha256), "Bo's kick");
}

TEST_F(Merging, AFileThatBothChangedIsTheHeadsWithACopyOfTheOwnKept) {
    bo.save(folder(bo) / "Samples" / "kick.wav", "Bo's kick");
    ada.save(folder(ada) / "Samples" / "kick.wav", "Ada's kick");
    publish(ada, "clip root notes", "clip root notes, louder");

    get_changes(bo);

    // Unlike a track, a file changed on both sides raises no question: the head's content takes
    // its place, and Bo's goes into the merge's own folder under the same relative path.
    EXPECT_EQ(contents_of(folder(bo) / "Samples" / "kick.wav"), "Ada's kick");
    const auto kept = layout::before_merge_dir(folder(bo));
    EXPECT_EQ(contents_of(kept / names_in(kept).front() / "Samples" / "kick.wav"), "Bo's kick");
}

TEST_F(Merging, AConflictChangesNothingUntilItIsAnswered) {
    const auto merge_id = quarrel();
    EXPECT_EQ(set_text(bo), song_with({{"melody", "Bo's tune"}}));
    EXPECT_EQ(state(bo).base_number, 1);

    // An empty object answers nothing, so the merge keeps waiting and repeats its conflicts under
    // the same id.
    const auto asked_again = must(resolve(bo.collab, id, merge_id, json::Object()));
    EXPECT_EQ(asked_again["mergeId"], merge_id);
    EXPECT_EQ(asked_again["conflicts"][0]["id"], "track:Lead");

    EXPECT_EQ(must(answer(merge_id, "theirs"))["number"], 2);
    EXPECT_EQ(set_text(bo), song_with({{"melody", "Ada's tune"}}));
    EXPECT_EQ(failure_of(answer(merge_id, "mine")),
              "These changes are no longer waiting for answers. Get changes again.");
}

TEST_F(Merging, AnswersAreRefusedForASetThatWasSavedMeanwhile) {
    work_in_place(bo);
    const auto merge_id = quarrel();
    // The waiting merge was computed from the set before this save. Writing it now would drop the
    // evening's work, so the answer is refused and the merge discarded.
    edit(bo, "root notes", "an evening's work");
    const auto saved = set_text(bo);

    EXPECT_EQ(failure_of(answer(merge_id, "theirs")),
              "Your set changed while Tessolar was getting changes. Get changes again.");
    EXPECT_EQ(set_text(bo), saved);
    EXPECT_THAT(names_in(layout::merges_dir(folder(bo))), IsEmpty());
}

TEST_F(Merging, AnswersAreRefusedOnceAnotherMergeHasMovedTheBase) {
    const auto old_merge = quarrel();
    // The second get_changes compares again under a new id. Answering it moves the base from
    // version 1 to 2, so the older merge was computed against a base that no longer holds.
    must(answer(get_changes(bo)["mergeId"].text(), "mine"));

    EXPECT_EQ(failure_of(answer(old_merge, "theirs")),
              "This copy changed since Tessolar compared it. Get changes again.");
    EXPECT_EQ(set_text(bo), song_with({{"melody", "Bo's tune"}}));
}

TEST_F(Merging, AnswersMustBeAnObjectOfTextsForAValidId) {
    json::Object most;
    // The largest accepted count is 10,000: these answers pass the check and fail only because no
    // such merge is waiting, while 10,001 are refused as invalid.
    for (int n = 0; n < 10'000; ++n) most[std::to_string(n)] = "mine";
    auto too_many = most;
    too_many["one more"] = "mine";

    for (const auto& choices : json::Array{nullptr, json::Array(), json::Object{{"a", 1}}, too_many}) {
        EXPECT_EQ(failure_of(resolve(bo.collab, id, "merge", choices)), "The answers are not valid.");
    }
    EXPECT_THAT(failure_of(resolve(bo.collab, id, "merge", most)), HasSubstr("no longer waiting"));
    EXPECT_EQ(failure_of(resolve(bo.collab, id, "../merge", most)), "That id is not valid.");
}

TEST_F(Merging, SetsThatCannotBeCombinedLeaveTheCopyAsItWas) {
    edit(bo, "root notes", "walking");
    // Sends Bo's draft first, so that the state taken next already includes it and a later
    // difference could come only from the failed merges.
    must(flush_drafts(bo.collab, bo.client, folder(bo)));
    const auto before = state(bo);
    const std::vector<std::pair<sandbox::SeedVersion, std::string>> cases{
        {{.set_bytes = song_with({{"clip melody", "broken"}})},
         "The combined set did not pass the safety check, so nothing was changed. "},
        {{.set_bytes = song_with({{"12.1.5", "12.2.0"}})}, "These sets were saved by different Live releases (12.1"},
        {{.parent_id = "", .set_bytes = "stranger"},
         "These two versions share no history, so they cannot be combined."},
    };

    for (const auto& [version, text] : cases) {
        service.add_version(id, version);
        EXPECT_THAT(failure_of(collab::get_changes(bo.collab, id)), StartsWith(text));
        EXPECT_EQ(state(bo), before);
        EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}}));
        EXPECT_THAT(names_in(layout::merges_dir(folder(bo))), IsEmpty());
    }
}

TEST_F(Merging, ASetThatCannotBeOverwrittenGetsTheMergeBesideIt) {
    work_in_place(bo);
    publish(ada, "melody", "hook");
    // Fixed temporary names let the test put a folder where the new content of Song.als would
    // first be written. The overwrite then fails, and the merge falls back to a file beside it.
    const os::FixedTemporaryNames fixed;
    must(os::create_folder(os::FixedTemporaryNames::of(folder(bo) / "Song.als")));

    EXPECT_EQ(get_changes(bo)["setName"], "Song (v2).als");
    EXPECT_EQ(set_text(bo), head_text());
}

TEST_F(Merging, AMergeThatLiveDoesNotOpenIsAppliedAndSaysSo) {
    publish(ada, "melody", "hook");
    bo.opener.refuses = true;

    // Opening comes last, after set and state are written, so a refused launch is reported
    // although version 2 is already in place.
    EXPECT_THAT(failure_of(collab::get_changes(bo.collab, id)), StartsWith("Could not open "));
    EXPECT_EQ(state(bo).base_number, 2);
    EXPECT_EQ(set_text(bo), head_text());
}

TEST_F(Merging, ASetNameFromTheServiceCannotLeadOutOfTheProject) {
    const std::string name = "../..\\x (v1).als";
    service.add_version(id, {.set_name = name, .set_bytes = std::string(first_song)});
    Computer cy{world, "Cy"};
    Computer dee{world, "Dee"};
    join(cy);
    join(dee, sandbox::Role::listener);
    service.add_version(id, {.set_name = name, .set_bytes = song_with({{"melody", "hook"}})});

    for (auto* computer : {&cy, &dee}) {
        // The "(v1)" ending is dropped, separators become dashes and the leading dots go:
        // "../..\x" turns into "-..-x", which then gets " (v3).als".
        EXPECT_EQ(get_changes(*computer)["setName"], "-..-x (v3).als");
        EXPECT_EQ(contents_of(folder(*computer) / "-..-x (v3).als"), head_text());
    }
    publish(cy, "root notes", "walking");
    EXPECT_EQ(service.head(id).set.path, name);
}

TEST_F(Merging, UndoWalksBackThroughMergesWrittenBeside) {
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    get_changes(bo);
    publish(ada, "four on the floor", "breakbeat");
    EXPECT_EQ(get_changes(bo)["setName"], "Song (v3).als");
    edit(bo, "walking", "slap");
    // Bo's first set is gone from its place, so the second undo has to bring it back from the copy
    // that the first merge kept.
    must(os::remove_file(folder(bo) / "Song.als"));
    service.set_reachable(false);

    EXPECT_EQ(must(undo_merge(bo.collab, id)), json::Object());
    EXPECT_EQ(state(bo).base_number, 2);
    EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}, {"melody", "hook"}}));
    EXPECT_THAT(contents_of(folder(bo) / "Song (v3).als"), HasSubstr("slap"));

    must(undo_merge(bo.collab, id));
    EXPECT_EQ(bo.opener.paths.last(), folder(bo) / "Song.als");
    EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}}));
    EXPECT_EQ(contents_of(layout::base_set(folder(bo))), first_song);
    EXPECT_EQ(failure_of(undo_merge(bo.collab, id)), "There is no earlier set to go back to.");

    service.set_reachable(true);
    // "Song (v3).als" still exists with the slap edit in it, so the new merge takes a numbered
    // name instead of replacing it.
    EXPECT_EQ(get_changes(bo)["setName"], "Song (v3) (2).als");
    EXPECT_EQ(set_text(bo),
              song_with({{"root notes", "walking"}, {"melody", "hook"}, {"four on the floor", "breakbeat"}}));
}

TEST_F(Merging, UndoAfterTheClockWasSetBackGoesBackOverTheLastMerge) {
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    get_changes(bo);
    // By the wall clock the second merge will be almost a day older than the first. Undo still has
    // to pick it, which takes the base from 3 to 2; going by time alone would end at 1.
    world.clock.set_wall_time(world.clock.now() - 24h);
    Computer bo_again{world, bo.disk()};  // a restart forgets the names that were given out before
    publish(ada, "four on the floor", "breakbeat");
    EXPECT_EQ(get_changes(bo_again)["setName"], "Song (v3).als");

    must(undo_merge(bo_again.collab, id));
    EXPECT_EQ(state(bo_again).base_number, 2);
    EXPECT_EQ(set_text(bo_again), song_with({{"root notes", "walking"}, {"melody", "hook"}}));
    EXPECT_EQ(kept_copies().front().first, "merge");
}

TEST_F(Merging, UndoInPlaceKeepsLaterWorkAndDropsTheMergesWaitingDraft) {
    work_in_place(bo);
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    share(bo);
    const auto before = state(bo);
    // The share has already sent Bo's own draft. From here uploads fail, so the one item in the
    // queue is the merge's draft.
    service.inject("POST */versions", sandbox::fault::drop(), sandbox::always());

    EXPECT_EQ(get_changes(bo)["setName"], "Song.als");
    EXPECT_EQ(collab::read_queue(folder(bo)).items.size(), 1U);
    edit(bo, "walking", "slap");
    const auto later_work = set_text(bo);
    must(undo_merge(bo.collab, id));

    const auto own = song_with({{"root notes", "walking"}});
    EXPECT_EQ(set_text(bo), own);
    EXPECT_EQ(state(bo), before);
    // A draft left here would later be uploaded for a merge that no longer applies.
    EXPECT_THAT(collab::read_queue(folder(bo)).items, IsEmpty());
    EXPECT_THAT(kept_copies(), ElementsAre(testing::Pair("go_back", later_work), testing::Pair("merge", own)));
}

TEST_F(Merging, AnUndoThatCannotBeNotedSaysSoAndIsNeverUndoneAgain) {
    work_in_place(bo);
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    get_changes(bo);
    // The record is looked up before the folder exists, whose name ends in .json as well. The
    // folder stands where the undone marker would be written, so that write fails.
    put_file(os::with_suffix(merge_record(), ".undone.json") / "in the way", "");

    EXPECT_THAT(failure_of(undo_merge(bo.collab, id)), StartsWith("Could not mark "));
    // The set is already back when the marking fails. A second undo has to be refused even without
    // the marker, or it would replace the slap edit made next.
    EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}}));
    edit(bo, "walking", "slap");
    const auto later_work = set_text(bo);
    EXPECT_EQ(failure_of(undo_merge(bo.collab, id)), "There is no earlier set to go back to.");
    EXPECT_EQ(set_text(bo), later_work);
}

TEST_F(Merging, AMergeInPlaceCutOffAfterWritingTheSetIsUndoneToTheUsersOwnSetOnceRetried) {
    work_in_place(bo);
    edit(bo, "root notes", "walking");
    must(flush_drafts(bo.collab, bo.client, folder(bo)));
    const auto before = state(bo);
    publish(ada, "melody", "hook");
    {
        // The obstacle stands at the temporary name for the state file, so get_changes fails after
        // writing Song.als but before the state moves. Leaving the block removes the folder and
        // lets the retry finish.
        const os::FixedTemporaryNames fixed;
        const auto obstacle = os::Temporary::folder(os::FixedTemporaryNames::of(layout::state_file(folder(bo))));
        must(os::create_folder(obstacle.path()));
        EXPECT_FALSE(collab::get_changes(bo.collab, id));
    }
    EXPECT_EQ(get_changes(bo)["setName"], "Song.als");
    EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}, {"melody", "hook"}}));

    // The retry began with a Song.als that already held the combined set. Undo must still reach
    // Bo's text from before the first attempt, and in one step.
    must(undo_merge(bo.collab, id));
    EXPECT_EQ(set_text(bo), song_with({{"root notes", "walking"}}));
    EXPECT_EQ(state(bo).base_version_id, before.base_version_id);
    EXPECT_EQ(failure_of(undo_merge(bo.collab, id)), "There is no earlier set to go back to.");
}

TEST_F(Merging, LiveSavingItsOldSetOverTheMergedOneKeepsTheOthersWorkInMain) {
    auto& live = work_in_place_in_live();
    edit(bo, "root notes", "walking");
    publish(ada, "melody", "hook");
    const auto before = state(bo);
    get_changes(bo);

    // Asked to open the merged set, Live first saves the one that it still has open, with the user's last change.
    const auto own_and_more = song_with({{"root notes", "walking"}, {"four on the floor", "breakbeat"}});
    bo.save(bo.set_of(id), own_and_more);
    // Live has not said hello for the merged set, so this save counts as the old set written over
    // it. Taken as work on version 2, it would be shared without "hook" and drop Ada's melody from
    // main.
    live.report_save(bo.set_of(id));
    // The report is handled in the background; the wake-up for drafts tells that it is through.
    ASSERT_TRUE(bo.collab.drafts_wake.wait_real_time(30s));

    EXPECT_EQ(state(bo).base_number, before.base_number);
    EXPECT_EQ(set_text(bo), own_and_more);
    const auto queue = collab::read_queue(folder(bo));
    ASSERT_EQ(queue.items.size(), 1U);
    EXPECT_EQ(contents_of(collab::join_rel(folder(bo), queue.items[0].packed)), own_and_more);
    EXPECT_EQ(share(bo), (json::Object{{"behind", true}}));
    EXPECT_EQ(head_text(), song_with({{"melody", "hook"}}));
    EXPECT_EQ(failure_of(undo_merge(bo.collab, id)), "There is no earlier set to go back to.");
}

TEST_F(Merging, ASaveOnceLiveHasLoadedTheMergedSetIsWorkOnTheMerge) {
    auto& live = work_in_place_in_live();
    publish(ada, "melody", "hook");
    get_changes(bo);

    // This hello says that Live has now loaded the merged file, so the save below builds on
    // version 2, unlike the one in the test above.
    live.hello(bo.set_of(id));
    edit(bo, "root notes", "walking");
    live.report_save(bo.set_of(id));
    ASSERT_TRUE(bo.collab.drafts_wake.wait_real_time(30s));

    EXPECT_EQ(state(bo).base_number, 2);
    EXPECT_EQ(share(bo)["number"], 3);
    EXPECT_EQ(head_text(), song_with({{"root notes", "walking"}, {"melody", "hook"}}));
}

TEST_F(Merging, UndoDoesNotOverwriteAQueueThatItCannotRead) {
    publish(ada, "melody", "hook");
    get_changes(bo);
    const auto queue = layout::queue_file(folder(bo));
    must(os::remove_file(queue));
    // A folder in the file's place makes the read fail. Undo would have to rewrite the queue to
    // drop the merge's draft, so it stops before the state changes.
    must(os::create_folder(queue));

    EXPECT_THAT(failure_of(undo_merge(bo.collab, id)), StartsWith("Could not read "));
    EXPECT_EQ(state(bo).base_number, 2);
}

TEST(VersionCopyName, ReplacesOnlyAVersionEndingAndAlwaysKeepsItsOwn) {
    // An ending counts as a version if digits or nothing follow the v: "(v11)" and "(v)" are
    // replaced, "(v1a)" stays. Colons and backslashes become dashes, and a name with nothing left
    // becomes "Project". The long name is cut to 80 characters before the ending is added, so the
    // result has 80 + 6 + 4 = 90.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Song.als", "Song (v12).als"},
        {"Song (v11).als", "Song (v12).als"},
        {"Song (v)", "Song (v12).als"},
        {"Song (v1a).als", "Song (v1a) (v12).als"},
        {"C:\\x.als", "C--x (v12).als"},
        {"..als", "Project (v12).als"},
        {std::string(90, 'n'), std::string(80, 'n') + " (v12).als"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(collab::version_copy_name(name, 12), expected);
}

}  // namespace
}  // namespace tessolar::test
