/*
 * Sends queued drafts to the sandbox service and checks the queue, the project's state and the
 * service after each kind of trouble. A save puts a draft in the queue on disk; flush sends the
 * queue of one folder and answers its failure, while the uploader's step goes over the projects
 * and answers how long to pause. A passing failure leaves the queue as it was. A refusal drops the
 * draft and records a reason in stopped, which holds until a later draft takes its place. The
 * clock is moved by hand, so pauses of minutes take no real time.
 */
#include "collab/drafts/upload.h"

#include <gmock/gmock.h>

#include "base/sha256.h"
#include "base/support/eventually.h"
#include "collab/drafts/queue.h"
#include "collab/drafts/save_hook.h"
#include "collab/drafts/uploader.h"
#include "collab/project/names.h"
#include "collab/support/shared_song.h"
#include "json/read.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

using namespace collab;
namespace fault = sandbox::fault;
using testing::ElementsAre;
using testing::StartsWith;

constexpr auto other_live_text = "This set was saved by a different Live version than the project uses.";

std::string could_not_read(const Path& file) {
    return formatted("Could not read {}: ", file);
}

std::string is_damaged(const Path& file) {
    return formatted("{} is damaged: ", file);
}

/// A draft's file that is gone or damaged, and how the sentence that tells of it begins.
struct LostFile {
    std::string_view name;
    // A pointer to the member of Item that holds the path, so one loop can harm a different file
    // in each row.
    std::string Item::* file;
    void (*harm)(const Path& file);
    std::string (*told)(const Path& file);
};

void delete_file(const Path& file) {
    must(os::remove_file(file));
}

void damage_file(const Path& file) {
    // Cut off in the middle, so the file can be read but not parsed. This must give the damaged
    // sentence and not the unreadable one.
    put_file(file, R"({"set": )");
}

void delete_folder_of(const Path& file) {
    must(os::remove_tree(file.parent_path()));
}

// The last row removes all files of the draft at once, and the failure is still told of the
// manifest.
const LostFile lost_files[] = {
    {"removed manifest", &Item::manifest, delete_file, could_not_read},
    {"damaged manifest", &Item::manifest, damage_file, is_damaged},
    {"removed set", &Item::packed, delete_file, could_not_read},
    {"removed drafts folder", &Item::manifest, delete_folder_of, could_not_read},
};

struct Drafts : SharedSong {
    /// Saves the set as Live would, and answers it.
    std::string save(std::string text) {
        ada.save(set, text);
        on_set_saved(ada.collab, set, std::nullopt);
        return text;
    }

    // Sends at once, whatever pause the uploader is in, and leaves the uploader's own count of
    // failures alone.
    Result<> flush() { return flush_drafts(ada.collab, ada.client, folder); }

    /// One of the files of the oldest queued draft.
    Path queued_file(std::string Item::* file) { return join_rel(folder, read_queue(folder).items.at(0).*file); }

    const Path queue_file = folder / ".tessolar" / "queue.json";
    // Lives as long as the test, because it remembers failures from one step to the next.
    DraftUploader uploader{ada.collab};
};

TEST_F(Drafts, SavesMadeOfflineUploadLaterInOrderEachOnTheOneBefore) {
    service.set_reachable(false);
    put_file(folder / "Samples" / "bass.wav", "wum");
    const std::vector saves{save(song("track Bass\n")), save(song("track Bass\n  file Samples/bass.wav\n")),
                            save(song("track Lead\n"))};
    // The pause grows with each failure in a row and stays at 600 s. In each round the step fails
    // and answers the pause; one second before its end another step answers the remaining 1 s and
    // sends no request. Then the last second passes, and the next round may try again.
    for (const Duration pause : {5s, 30s, 120s, 600s, 600s}) {
        EXPECT_EQ(uploader.step(), pause);
        service.forget_requests();
        clock.advance(pause - 1s);
        EXPECT_EQ(uploader.step(), 1s);
        EXPECT_TRUE(service.requests().empty());
        clock.advance(1s);
    }

    service.set_reachable(true);
    // With nothing left to send, the step answers the idle pause, which is as long as the longest
    // pause after failures.
    EXPECT_EQ(uploader.step(), 600s);

    ASSERT_EQ(uploaded_drafts(), saves);
    const auto drafts = service.drafts(id);
    // The first draft hangs on the head of the project and each later one on the draft before, so
    // the order of the saves can be followed on the service.
    EXPECT_EQ(drafts[0].parent_id, service.head(id).id);
    EXPECT_EQ(drafts[1].parent_id, drafts[0].id);
    EXPECT_EQ(drafts[2].parent_id, drafts[1].id);
    EXPECT_TRUE(service.is_committed(id, sha256_hex("wum")));
    EXPECT_EQ(ada.project(id).state.last_draft_id, drafts[2].id);
    EXPECT_EQ(read_queue(folder), Queue{});
    EXPECT_TRUE(ada.events.payloads("collab://error").empty());

    service.set_reachable(false);
    save(song());
    // Without the clearing, a sixth failure would answer 600 s.
    EXPECT_EQ(uploader.step(), 5s) << "a success clears the count";
}

TEST_F(Drafts, OneFailingProjectHoldsNoOtherUp) {
    const auto other = add_project("Other");
    const auto other_set = ada.place_project(other) / "Song.als";
    ada.save(other_set, song("track Lead\n"));
    on_set_saved(ada.collab, other_set, std::nullopt);
    save(song("track Bass\n"));
    // The pattern matches requests with this project's id, so the other project still reaches the
    // service.
    service.inject("*" + id + "*", fault::answer(503), sandbox::always());

    // The failing project's 5 s win over the idle 600 s of the other, and the other's draft has
    // gone up in the same step.
    EXPECT_EQ(uploader.step(), 5s);
    EXPECT_EQ(service.drafts(other).size(), 1U);
}

TEST_F(Drafts, WaitWhileSignedOut) {
    const auto saved = save(song("track Bass\n"));
    must(ada.user.account.remove_sign_in());
    // Being signed out is no failure: nothing is sent, and the answer is the idle pause rather
    // than 5 s.
    EXPECT_EQ(uploader.step(), 600s);
    EXPECT_TRUE(service.requests().empty());

    ada.user.sign_in(ada.email(), ada.device.token);
    // The clock has not moved since the step before, so waiting for a sign-in must not hold the
    // project back.
    uploader.step();
    EXPECT_THAT(uploaded_drafts(), ElementsAre(saved));
}

TEST_F(Drafts, TheBackgroundThreadUploadsASaveWithoutWaitingForItsTurn) {
    start_draft_uploader(ada.collab);
    // The thread has to be in its pause before the save. Otherwise its first pass might find the
    // draft, and the wake would go untested. The clock is not advanced after this.
    ASSERT_TRUE(clock.await_waiters());
    const auto saved = save(song("track Bass\n"));

    ASSERT_TRUE(eventually([&] { return read_queue(folder).items.empty(); }));
    EXPECT_THAT(uploaded_drafts(), ElementsAre(saved));
}

TEST_F(Drafts, APassingFailureLeavesTheQueueAsItWas) {
    // The set goes by a name on the service that is no file in this folder.
    auto state = ada.project(id).state;
    state.main_set_name = "Song (old).als";
    must(write_state(folder, state));
    save(song("track Bass\n"));
    const auto queue = contents_of(queue_file);
    // The last answer names a missing path that is the set's own name on the service. No such file
    // is in the folder, yet this must not be taken for a deleted sample, which would refuse the
    // draft.
    for (const auto& passing :
         {fault::answer(401), fault::answer(429), fault::answer(500), fault::refuse(409, "missing_files"),
          fault::refuse(409, "missing_files", "Some files have not been uploaded yet.",
                        R"({"paths": ["Song (old).als"]})")}) {
        // Each fault is used up by the flush that follows it, so the flush after the loop gets
        // through.
        service.inject("POST */versions", passing);
        failure_of(flush());
        // Compared byte for byte, so neither a lost item nor a recorded stop would go unnoticed.
        EXPECT_EQ(contents_of(queue_file), queue);
    }
    EXPECT_EQ(ada.project(id).state.last_draft_id, std::nullopt);

    must(flush());
    EXPECT_THAT(uploaded_drafts(), ElementsAre(song("track Bass\n")));
}

TEST_F(Drafts, ADraftThatMetARevokedSignInIsSentOnceTheUserSignsInAgain) {
    const auto saved = save(song("track Bass\n"));
    service.revoke_device(ada.device.id);
    EXPECT_EQ(uploader.step(), 5s);
    EXPECT_EQ(failure_of(flush()), "Sign in to Tessolar on this computer again.");
    EXPECT_EQ(read_queue(folder).items.size(), 1U);
    // The sign-in is at fault and not the draft, so the draft stays queued and no stop is recorded
    // that would ask for a new save.
    EXPECT_EQ(read_queue(folder).stopped, std::nullopt);
    EXPECT_TRUE(ada.errors("draft_refused").empty());

    ada.user.sign_in(ada.email(), service.add_device(ada.email()).token);
    // The failed step started a pause of 5 s, and the uploader does not try again before it is
    // over, not even with a new sign-in.
    clock.advance(5s);
    EXPECT_EQ(uploader.step(), 600s);
    EXPECT_THAT(uploaded_drafts(), ElementsAre(saved));
}

TEST_F(Drafts, ADraftWhoseOwnFileIsGoneOrDamagedIsRefusedAndTheNextSaveGoesThrough) {
    std::vector<std::string> mended;
    for (const auto& [name, file_of_draft, harm, told] : lost_files) {
        SCOPED_TRACE(name);
        const auto broken = save(song(formatted("track Broken {}\n", name)));
        // Asked for before the harm, while the queue still lists the draft; after the refusal
        // there is no item to take the path from.
        const auto file = queued_file(file_of_draft);
        harm(file);

        const auto stop = failure_of(flush());
        EXPECT_THAT(stop, StartsWith(told(file)));
        const auto queue = read_queue(folder);
        EXPECT_TRUE(queue.items.empty());
        EXPECT_EQ(queue.stopped, stop);
        service.forget_requests();
        // The second flush answers the same sentence from the recorded stop and needs no request
        // for it.
        EXPECT_EQ(failure_of(flush()), stop);
        EXPECT_TRUE(service.requests().empty());
        // The user's own set file is left as it was; what is given up is the packed draft.
        EXPECT_EQ(contents_of(set), broken);

        mended.push_back(save(song(formatted("track Mended {}\n", name))));
        must(flush());
    }
    EXPECT_EQ(uploaded_drafts(), mended);
}

TEST_F(Drafts, ADraftWithASampleDeletedBeforeItWasSentIsRefusedAndTheNextSaveGoesThrough) {
    const auto sample = put_file(folder / "Samples" / "bass.wav", "wum");
    // Out of reach until the sample is gone, so its bytes cannot have gone up before.
    service.set_reachable(false);
    save(song("track Bass\n  file Samples/bass.wav\n"));
    must(os::remove_file(sample));
    service.set_reachable(true);

    // Here the service misses a file that is gone from the folder too. Trying again could never
    // succeed, so the draft is refused and not kept.
    EXPECT_EQ(failure_of(flush()), "Some files have not been uploaded yet.");
    EXPECT_EQ(read_queue(folder).stopped, "Some files have not been uploaded yet.");
    EXPECT_TRUE(read_queue(folder).items.empty());

    const auto mended = save(song("track Bass\n"));
    must(flush());
    EXPECT_THAT(uploaded_drafts(), ElementsAre(mended));
}

TEST_F(Drafts, ADraftWhoseOwnFileCannotBeReadJustNowStaysQueued) {
    // The diff is in this list although a draft can go up without one: a missing diff is left out,
    // but one that cannot be read just now holds the draft back.
    for (const auto& [name, file_of_draft] :
         {std::pair{"manifest", &Item::manifest}, std::pair{"set", &Item::packed}, std::pair{"diff", &Item::diff}}) {
        SCOPED_TRACE(name);
        const auto saved = save(song(formatted("track Held {}\n", name)));
        const auto file = queued_file(file_of_draft);
        const auto bytes = contents_of(file);
        const auto queue = contents_of(queue_file);
        // A folder in the file's place cannot be read, as a file that another program holds.
        must(os::remove_file(file));
        must(os::create_folder(file));

        EXPECT_THAT(failure_of(flush()), StartsWith(could_not_read(file)));
        // Unlike a file that is gone, this one may be readable at the next try, so the queue keeps
        // its exact bytes and no stop is recorded.
        EXPECT_EQ(contents_of(queue_file), queue);

        must(os::remove_empty_folder(file));
        put_file(file, bytes);
        must(flush());
        EXPECT_EQ(uploaded_drafts().back(), saved);
    }
}

TEST_F(Drafts, ARefusedDraftIsToldOnceAndStopsEveryFlowUntilTheNextSave) {
    save("Live 11.3.2\ntrack Drums\n");
    // A refusal is not tried again, so the passes answer the idle pause and not the 5 s of a
    // failure. Together the three passes tell of it once.
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(uploader.step(), 600s);

    const json::Value told = json::Object{{"projectId", id}, {"code", "draft_refused"}, {"message", other_live_text}};
    EXPECT_THAT(ada.events.payloads("collab://error"), ElementsAre(told));
    service.forget_requests();
    EXPECT_EQ(failure_of(flush()), other_live_text);
    EXPECT_TRUE(service.requests().empty());

    const auto next = save(song("track Lead\n"));
    must(flush());
    EXPECT_THAT(uploaded_drafts(), ElementsAre(next));
}

TEST_F(Drafts, ADraftWhoseFileHasChangedStopsTheFlowsOnlyUntilALaterOneIsSent) {
    const auto take = put_file(folder / "Samples" / "take.wav", "first");
    save(song("  file Samples/take.wav\n"));
    // The first draft was packed while the file held "first". Sending "again" in its place would
    // give that draft a sound it was not saved with.
    put_file(take, "again");
    const auto later = save(song("  file Samples/take.wav\ntrack Bass\n"));

    uploader.step();
    EXPECT_EQ(ada.errors("draft_refused").at(0)["message"],
              formatted("{} changed after the set was saved. Save the set in Live again.", take));
    uploader.step();

    EXPECT_THAT(uploaded_drafts(), ElementsAre(later));
    // Sending the later draft clears the stop, with no further save needed.
    EXPECT_EQ(read_queue(folder).stopped, std::nullopt);
    must(flush());
    EXPECT_EQ(service.content(sha256_hex("again")), "again");
    EXPECT_FALSE(service.is_committed(id, sha256_hex("first")));
}

TEST_F(Drafts, AQueueThatCannotBeReadIsNeitherOverwrittenNorTakenForEmpty) {
    const auto first = save(song("track Bass\n"));
    const auto queue = contents_of(queue_file);
    must(os::remove_file(queue_file));
    must(os::create_folder(queue_file));

    // The save cannot be queued and is told of as failed, but the set stays in the project folder.
    const auto second = save(song("track Lead\n"));
    EXPECT_EQ(ada.errors("draft_failed").size(), 1U);
    EXPECT_THAT(failure_of(enqueue_draft(folder, {})), StartsWith("Could not read "));
    EXPECT_THAT(failure_of(upload_drafts(ada.collab, ada.client, folder)), StartsWith("Could not read "));
    EXPECT_EQ(uploader.step(), 5s);

    must(os::remove_empty_folder(queue_file));
    put_file(queue_file, queue);
    // The restored queue lists the first draft alone. The second goes up as well, because a flush
    // also packs the set in the folder when it has not been packed yet.
    must(flush());
    EXPECT_THAT(uploaded_drafts(), ElementsAre(first, second));
}

TEST_F(Drafts, ADamagedQueueIsSetAsideBeforeItIsReplaced) {
    put_file(queue_file, R"({"items": [{"packed")");
    // A damaged queue loads as empty, whereas one that cannot be read is a failure. The next save
    // may therefore replace it, once the damaged bytes have a name of their own.
    EXPECT_EQ(must(load_queue(folder)), Queue{});
    save(song("track Bass\n"));

    EXPECT_EQ(read_queue(folder).items.size(), 1U);
    auto aside = names_in(folder / ".tessolar");
    std::erase_if(aside, [](const auto& name) { return !name.starts_with("queue.damaged-"); });
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(contents_of(folder / ".tessolar" / aside[0]), R"({"items": [{"packed")");
}

TEST_F(Drafts, ADraftStaysQueuedUntilTheStateKnowsOfIt) {
    const auto saved = save(song("track Bass\n"));
    // Makes the name of the temporary file known in advance, so that a folder can stand in its way
    // and the writing of the state fails.
    const os::FixedTemporaryNames fixed;
    const auto obstacle = os::FixedTemporaryNames::of(folder / ".tessolar" / "state.json");
    put_file(obstacle / "file", "");
    EXPECT_THAT(failure_of(flush()), StartsWith("Could not write "));

    must(os::remove_tree(obstacle));
    must(flush());
    // The service had taken the draft before the state could be written, and the queue kept it, so
    // it goes up twice. Taking it off the queue first would leave a state that does not know its
    // last draft.
    EXPECT_THAT(uploaded_drafts(), ElementsAre(saved, saved));
    EXPECT_EQ(ada.project(id).state.last_draft_id, service.drafts(id).back().id);
}

TEST_F(Drafts, AFlushPacksASaveThatLiveNeverReportedAndOnlyOnce) {
    ada.save(set, song("track Bass\n"));
    must(flush());
    // Finds the set already packed and sent, so it adds no draft and no progress step.
    must(flush());

    EXPECT_THAT(uploaded_drafts(), ElementsAre(song("track Bass\n")));
    EXPECT_EQ(must(json::parse(service.drafts(id)[0].changes_json))["summary"], "Added Bass.");
    EXPECT_THAT(ada.progress_steps(), ElementsAre("packing", "upload"));
}

TEST_F(Drafts, ADraftGoesByTheSetsNameOnTheServiceAndByItsOwnParents) {
    const auto first = service.head(id).id;
    const auto second = service.add_version(id, {.set_bytes = song()}).id;
    save(song("track Bass\n"));
    auto state = ada.project(id).state;
    state.main_set_name = "A/B.als";
    // A trap: the parent has to come from the draft itself, which names the first version, and not
    // from the state as it is now.
    state.last_draft_id = second;
    must(write_state(folder, state));
    must(change_queue(folder, [&](Queue& queue) {
        auto& draft = queue.items.at(0);
        draft.parent_id = first;
        draft.second_parent_id = second;
        draft.summary = std::string(2001, 's');
        must(os::remove_file(join_rel(folder, draft.diff)));
    }));
    must(flush());

    const auto draft = service.drafts(id).at(0);
    EXPECT_EQ(draft.parent_id, first);
    EXPECT_EQ(draft.second_parent_id, second);
    EXPECT_EQ(draft.set.path, "A/B.als");
    EXPECT_EQ(must(json::parse(draft.manifest_json))["set"]["path"], "A/B.als");
    // The limit is 2000 characters and the ellipsis counts as one: 2001 are cut to 1999, and the
    // ellipsis makes 2000.
    EXPECT_EQ(draft.summary, std::string(1999, 's') + "…");
    EXPECT_EQ(draft.changes_json, "null");
}

}  // namespace
}  // namespace tessolar::test
