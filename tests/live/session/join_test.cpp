/*
 * Plays joining a project's live work from Ada's computer, against a sandboxed service, a
 * simulated Live and a clock that the tests move. A join checks the project, the script and the
 * open set, fetches a pass, asks the relay for the room's epoch and compares the set on disk with
 * that version. It then sends the session to the script, saves the own set as a version, or asks
 * whether to switch. Most tests put Ada's set, the room and the service in some state, join, and
 * then check files, project state and messages together, because a switch has to change or restore
 * them as one.
 */
#include "live/session/join.h"

#include "collab/drafts/queue.h"
#include "collab/kept/before_switch.h"
#include "collab/kept/copies.h"
#include "collab/project/names.h"
#include "collab/share/share.h"
#include "live/session/leave.h"
#include "live/session/relay.h"
#include "live/session/switch.h"
#include "live/support/live_story.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

using namespace test;
namespace fault = sandbox::fault;
namespace layout = collab::layout;

class Join : public LiveStory {
protected:
    Result<json::Value> join(JoinChoice choice = {}) { return join_live_work(ada.live, id, choice); }
    json::Value epoch_sent() { return ada.ableton->script.await("session")["epoch"]; }

    // Reads the sets back from the copies kept before switches, so that a test can tell both how
    // many there are and that their contents are the replaced ones.
    std::vector<std::string> kept_sets() {
        std::vector<std::string> sets;
        for (const auto& copy : collab::list_kept_copies(folder, "")) {
            sets.push_back(contents_of(layout::before_merge_file(folder, copy.id, layout::kept_set_ending)));
        }
        return sets;
    }

    // Both sets add a track to the common base, so neither contains the other. The plugin in this
    // one gives a switch something to report as lost.
    const std::string mine = song + "track Bass\n  plugin VST3 Rumble = deep\n";
    const std::string theirs = song + "track Pad\n";
};

TEST_F(Join, AnUnchangedSetJoinsAsItIsAndOnlyOnce) {
    open_room_on(first);

    const auto answer = must(join());

    EXPECT_EQ(answer["joined"], true);
    EXPECT_EQ(answer["peers"][0]["name"], "Ben");
    EXPECT_TRUE(answer.contains("switched") && answer["switched"].is_null() && answer["copy"].is_null());
    auto message = ada.ableton->script.await("session");
    // Each take removes its field from the message, so that the comparison further down covers
    // exactly the rest and would notice an unexpected field.
    EXPECT_EQ(message.take("epoch"), (json::Object{{"versionId", first.id}, {"seq", 41}}));
    EXPECT_EQ(message.take("uids")["tracks"].elements().size(), 2U);
    // The script must get the same pass that the app itself used to ask the relay about the room.
    EXPECT_EQ("Bearer " + message.take("pass").text(),
              world.service.requests("GET /relay/*/info").at(0).headers.at("authorization"));
    EXPECT_EQ(message, (json::Object{{"v", 1},
                                     {"type", "session"},
                                     {"relay", world.service.origin() + "/relay"},
                                     {"room", id},
                                     {"peer", ada.device.id},
                                     {"name", "Ada"},
                                     {"role", "owner"},
                                     {"full", true}}));
    EXPECT_EQ(ada.shown_session()["state"], "joining");
    EXPECT_EQ(ada.shown_session()["detail"], "connecting");

    EXPECT_EQ(must(join()), parsed(R"({"joined": true, "already": true})"));
    // Still one request: the second join answers from the running session without fetching another
    // pass.
    EXPECT_EQ(world.service.requests("POST */relay-pass").size(), 1U);
}

TEST_F(Join, SaysWhatIsInTheWay) {
    EXPECT_EQ(failure_of(join_live_work(ada.live, "other", {})), "Open this project on this computer first.");

    // Each step clears the hurdle before it. Version 0.5 is below the 0.5.1 that is needed, and
    // with 0.5.1 the join gets as far as noticing the wrong set.
    ada.ableton->script.hello(set, "0.5");
    EXPECT_EQ(failure_of(join()), "Update the Tessolar script first.");
    ada.ableton->script.hello(folder / "Other.als", "0.5.1");
    EXPECT_EQ(failure_of(join()), "Open Song in Live first.");
    ada.close_live();
    EXPECT_EQ(failure_of(join()), "Open Live first.");

    ada.open_in_live(set);
    // A refusal is told apart from an unreachable relay, while a server error and a broken
    // connection read the same to the user. An epoch that is a number instead of an object counts
    // as an answer that cannot be understood.
    const std::vector<std::pair<sandbox::Fault, std::string>> relay_answers{
        {fault::answer(403), "You are not in this project's live work."},
        {fault::answer(500), "Could not reach live work. Check your connection and try again."},
        {fault::break_off(), "Could not reach live work. Check your connection and try again."},
        {fault::answer(200, R"({"epoch": 3})"), "Live work sent an answer this app does not understand."},
    };
    for (const auto& [relay, text] : relay_answers) {
        world.service.inject("GET /relay/*", relay);
        EXPECT_EQ(failure_of(join()), text);
    }

    // The room stands on a draft, which is refused even though the switch was agreed to, and
    // before the set is touched.
    open_room_on(world.service.add_version(id, {.kind = "draft", .set_bytes = theirs}));
    EXPECT_EQ(failure_of(join({.switch_set = true})), "Live work can only start from a version in main.");
    EXPECT_EQ(contents_of(set), song);
    EXPECT_EQ(ada.shown_session(), nullptr);
}

TEST_F(Join, ThePassTravelsInTheClearOnlyOnThisComputer) {
    auto pass = must(service::api_post_relay_pass(ada.client, id));
    const std::string relay = pass.url;
    // Cuts off the scheme so that others can be put in front of the same host, port and path.
    const std::string host_and_path = relay.substr(relay.find("127"));

    // Each of these only resembles a local address: a host that begins with localhost, a user name
    // before the @ with the real host behind it, an address that begins with the same digits, a
    // text without a scheme, and a scheme other than http.
    for (const std::string& url :
         {std::string("http://localhost.example.net"), std::string("http://127.0.0.1@example.net"),
          std::string("http://127.0.0.10"), std::string("localhost"), "ws://" + host_and_path}) {
        pass.url = url;
        EXPECT_EQ(failure_of(get_room_info(pass, {})), "Live work is not set up on this server yet.") << url;
    }
    // Trailing slashes and a scheme in capitals are harmless variations and have to work.
    for (const std::string& url : {relay + "//", "HTTP://" + host_and_path}) {
        pass.url = url;
        EXPECT_TRUE(get_room_info(pass, {})) << url;
    }
    pass.url = "https://" + host_and_path;
    // With connections dropped, the https address can only fail at connecting. That message,
    // instead of the one about the setup, shows that the address was accepted.
    world.service.inject("*", fault::drop());
    EXPECT_THAT(failure_of(get_room_info(pass, {})), testing::StartsWith("Could not reach"));
}

TEST_F(Join, TheFirstInTheRoomSavesTheirChangesAndStartsFromThem) {
    // No room has been opened here, so there is no epoch to follow: the own changes become a
    // version, and the session starts from it with a null seq.
    ada_saves(mine);

    EXPECT_EQ(must(join())["switched"], nullptr);

    const auto head = world.service.head(id);
    EXPECT_EQ(world.service.set_bytes(head), mine);
    EXPECT_EQ(head.note, "Live work, saved automatically");
    EXPECT_EQ(epoch_sent(), (json::Object{{"versionId", head.id}, {"seq", nullptr}}));
}

TEST_F(Join, ChangesThatCannotOrMayNotBeSavedAreLeftToTheUser) {
    ada_saves(mine);

    // A failed upload does not fail the join; it becomes a question, and keeping stays on offer
    // because it may work next time.
    world.service.inject("POST */versions", fault::answer(500));
    EXPECT_EQ(must(join())["needsSwitch"]["canKeep"], true);

    world.service.set_review_flow(id, true);
    // Here keeping is not offered, as versions may not be added directly. The single version below
    // shows that neither attempt left one behind.
    EXPECT_EQ(must(join())["needsSwitch"]["canKeep"], false);
    EXPECT_EQ(world.service.versions(id).size(), 1U);
}

TEST_F(Join, ADifferentSetAsksFirstAndASwitchKeepsAllThatItReplaces) {
    ada_saves(mine);
    const auto second = add_version(theirs, "a harder kick");
    open_room_on(second);

    // Asking to keep does not help once the room runs on version 2: the join still asks, offers
    // only the switch and leaves the set as it was.
    const auto question = must(join({.keep = true}))["needsSwitch"];
    EXPECT_EQ(question["number"], 2);
    EXPECT_EQ(question["lost"][0]["device"], "Rumble");
    EXPECT_EQ(question["canKeep"], false);
    EXPECT_EQ(question["copies"], true);
    EXPECT_EQ(contents_of(set), mine);
    EXPECT_FALSE(ada.live.session.get());

    const auto answer = must(join({.switch_set = true}));
    EXPECT_EQ(answer["switched"], 2);
    EXPECT_EQ(answer["copy"], "Song (my copy 2025-06-01 12.00).als");
    EXPECT_EQ(contents_of(folder / to_path(answer["copy"].text())), mine);
    EXPECT_THAT(kept_sets(), testing::ElementsAre(mine));
    const auto stamp = collab::list_kept_copies(folder, "").at(0).id;
    // The sample has the same path in both versions but other contents, so a kept set without its
    // old kick would no longer sound the same. The old base is kept beside it.
    EXPECT_EQ(contents_of(layout::before_merge_file(folder, stamp, "") / "Samples" / "kick.wav"), "kick");
    EXPECT_EQ(contents_of(layout::before_merge_file(folder, stamp, layout::kept_base_ending)), song);

    EXPECT_EQ(contents_of(set), theirs);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "a harder kick");
    // Base set, manifest and project state must move together with the open set; otherwise later
    // comparisons would be made against the version that Ada has left.
    EXPECT_EQ(contents_of(layout::base_set(folder)), theirs);
    EXPECT_EQ(parsed(contents_of(layout::base_manifest(folder))), parsed(second.manifest_json));
    EXPECT_EQ(ada.project(id).state.base_version_id, second.id);
    EXPECT_THAT(ada.opener.paths.all(), testing::ElementsAre(set));
    EXPECT_EQ(epoch_sent()["versionId"], second.id);
    EXPECT_THAT(json::compact(ada.ableton->script.await("session")["uids"]), testing::HasSubstr("Pad"));
    ada.ableton->report("live");
    EXPECT_EQ(ada.shown_session()["state"], "live");
}

TEST_F(Join, KeepingMakesTheOwnSetTheNewestVersion) {
    ada_saves(mine);
    add_version(theirs);
    // Unlike in a room that is already running, keeping is possible here, because nobody works on
    // version 2 yet.
    EXPECT_EQ(must(join())["needsSwitch"]["canKeep"], true);

    EXPECT_EQ(must(join({.keep = true}))["joined"], true);

    const auto head = world.service.head(id);
    // The own set goes on top as version 3 and replaces nothing: version 2 stays in the history.
    EXPECT_EQ(head.number, 3);
    EXPECT_EQ(world.service.set_bytes(head), mine);
    EXPECT_EQ(epoch_sent()["versionId"], head.id);
    EXPECT_EQ(contents_of(set), mine);
}

TEST_F(Join, ASetThatIsTheVersionAlreadyOnlyTakesItAsItsBase) {
    ada_saves(theirs);
    // Ada's set already has the bytes of version 2, though her base is still version 1. Only the
    // base moves, so there is nothing to copy, to keep or to open again in Live.
    open_room_on(add_version(theirs));

    const auto answer = must(join());

    EXPECT_EQ(answer["switched"], 2);
    EXPECT_EQ(answer["copy"], nullptr);
    EXPECT_EQ(ada.project(id).state.base_number, 2);
    EXPECT_THAT(kept_sets(), testing::IsEmpty());
    EXPECT_THAT(ada.opener.paths.all(), testing::IsEmpty());
}

TEST_F(Join, ASetFromTheLastLiveWorkFollowsTheVersionMadeDuringIt) {
    ada.go_live(id);
    world.clock.advance(1min);
    // The version falls between the start and the end of the live work: one minute in, and one
    // second before leaving. Ada's set therefore counts as following it, and the join saves it as
    // the next version instead of asking about a switch.
    add_version(theirs);
    ada_saves(theirs + "track Bass\n");
    world.clock.advance(1s);
    leave_if_project(ada.live, id);

    EXPECT_EQ(must(join())["joined"], true);

    EXPECT_EQ(world.service.set_bytes(world.service.head(id)), theirs + "track Bass\n");
}

TEST_F(Join, AVersionThatCannotBeComparedIsNoVersionThatLosesNothingAndReplacesNothing) {
    // The join runs on this thread and nobody else moves the clock, so a held sleep between
    // attempts at the damaged download would not end.
    world.clock.hold_sleeps(false);
    open_room_on(add_version(theirs, "a harder kick"));
    world.service.inject("GET /storage/*", fault::damage(), sandbox::always());

    // A failed comparison must be reported as such; taking it for an empty list of losses would
    // invite a switch that loses work unnoticed.
    EXPECT_EQ(failure_of(join()), "Tessolar could not compare your set with version 2. Try again.");
    EXPECT_FALSE(join({.switch_set = true}));

    EXPECT_EQ(contents_of(set), song);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "kick");
    EXPECT_EQ(contents_of(layout::base_set(folder)), song);
    EXPECT_EQ(ada.project(id).state.base_number, 1);
}

TEST_F(Join, WhatHappensWhileASwitchIsUnderWayIsNotLost) {
    open_room_on(add_version(theirs, "a harder kick"));
    // Changes the state on disk in the middle of the switch. A switch that later wrote back the
    // state it had read at its start would wipe out this draft id.
    world.service.inject("POST */download", fault::before([&] {
                             auto state = ada.project(id).state;
                             state.last_draft_id = "uploaded-meanwhile";
                             must(collab::write_state(folder, state));
                         }));
    // The hash of the new kick picks out its download alone, so that the save below happens at
    // that moment and not at an earlier request.
    const auto kick = world.service.head(id).files.at(0).sha256;
    // Live saves while the samples come, after the set was kept and before it is replaced.
    world.service.inject("GET /storage/*" + kick + "*", fault::before([&] { ada.save(set, mine); }));

    EXPECT_EQ(failure_of(join({.switch_set = true})),
              "Live saved your set while Tessolar was switching it. Join again to switch.");

    EXPECT_EQ(ada.project(id).state.last_draft_id, "uploaded-meanwhile");
    EXPECT_EQ(contents_of(set), mine);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "kick");
    EXPECT_THAT(kept_sets(), testing::ElementsAre(mine));
    // The save that interrupted the switch is also queued for upload, so it does not exist only in
    // the set file.
    const auto queue = collab::read_queue(folder);
    ASSERT_EQ(queue.items.size(), 1U);
    EXPECT_EQ(contents_of(collab::join_rel(folder, queue.items[0].packed)), mine);
    EXPECT_FALSE(ada.live.session.get());
}

TEST_F(Join, NoSessionBeginsUntilLiveHasLoadedTheSwitchedSet) {
    open_room_on(add_version(theirs));
    // Now nothing loads the set when the app asks for it, so the join has to wait for Live until
    // it gives up.
    ada.opener.on_open_path = nullptr;
    Result<json::Value> answer;
    std::atomic<bool> answered = false;
    // The join blocks until the clock moves, and this thread has to move it. Storing answered
    // after answer makes the result visible to this thread once the flag reads true.
    const ScopedThread joining([&] {
        answer = join({.switch_set = true});
        answered = true;
    });

    // The clock may only run once the set has been sent to Live, so that the time used up is the
    // wait for Live and not an earlier step.
    ASSERT_EQ(ada.opener.paths.wait_for(1).size(), 1U);
    ASSERT_TRUE(eventually([&] {
        world.clock.advance(10s);
        return answered.load();
    }));

    EXPECT_EQ(failure_of(answer), "Open Song in Live to continue.");
    EXPECT_FALSE(ada.live.session.get());

    // The set is now the room's version on disk, but Live still holds the own set.
    EXPECT_EQ(failure_of(join()), "Open Song in Live to continue.");
    EXPECT_FALSE(ada.live.session.get());
    ada.open_in_live(set);
    EXPECT_EQ(must(join())["joined"], true);
}

TEST_F(Join, LiveSavingItsOwnSetOverTheSwitchedOneTakesTheSwitchBack) {
    ada_saves(mine);
    open_room_on(add_version(theirs, "a harder kick"));
    // Asked to open the room's version, Live first saves the set that it has open, with the user's last change.
    const auto own_and_more = mine + "track Keys\n";
    // Saves before opening, so when Live reports the set as loaded, the file no longer holds the
    // room's version.
    ada.opener.on_open_path = [&](const Path& opened) {
        ada_saves(own_and_more);
        ada.open_in_live(opened);
    };

    EXPECT_EQ(failure_of(join({.switch_set = true})),
              "Live saved the set that it had open over the room's version. Join again to switch.");

    EXPECT_FALSE(ada.live.session.get());
    EXPECT_THAT(ada.ableton->script.received("session"), testing::IsEmpty());
    EXPECT_EQ(contents_of(set), own_and_more);
    // Sample, base and project state return to the first version to match the set that Live wrote;
    // a mix of both would pair Ada's set with the room's kick.
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "kick");
    EXPECT_EQ(contents_of(layout::base_set(folder)), song);
    EXPECT_EQ(ada.project(id).state.base_version_id, first.id);
    ASSERT_TRUE(in_time([&] { return collab::read_queue(folder).items.size() == 1; }));
    EXPECT_EQ(contents_of(collab::join_rel(folder, collab::read_queue(folder).items.back().packed)), own_and_more);
    // With the base back on version 1 while the newest version is 2, an ordinary share reports
    // that it is behind. Had the base stayed on version 2, it would have gone on top without a
    // question.
    EXPECT_EQ(must(collab::share_version(ada.collab, id, "mine", false, collab::Keep{})),
              parsed(R"({"behind": true})"));
}

TEST_F(Join, ASwitchThatIsCutOffPutsBackWhatItReplacedAndListsWhatItKept) {
    ada.save(set, mine);
    put_file(folder / "Samples" / "snare.wav", "snare");
    open_room_on(world.service.add_version(
        id, {.set_bytes = theirs, .files = {{"Samples/kick.wav", "a harder kick"}, {"Samples/snare.wav", "a rim"}}}));
    const auto snare = world.service.head(id).files.at(1).sha256;
    // Only the snare stays damaged, so the switch fails when the kick may already have been
    // fetched.
    world.service.inject("GET /storage/*" + snare + "*", fault::damage(), sandbox::always());
    world.clock.hold_sleeps(false);

    EXPECT_FALSE(join({.switch_set = true}));

    EXPECT_EQ(contents_of(set), mine);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "kick");
    EXPECT_EQ(contents_of(folder / "Samples" / "snare.wav"), "snare");
    EXPECT_EQ(contents_of(layout::base_set(folder)), song);
    EXPECT_EQ(ada.project(id).state.base_version_id, first.id);
    const auto copies = collab::list_kept_copies(folder, "");
    ASSERT_EQ(copies.size(), 1U);
    // The kept copy names both samples although the switch did not finish. An absent list becomes
    // an empty one, which fails this comparison instead of throwing.
    EXPECT_THAT(copies[0].files.value_or(std::vector<std::string>{}),
                testing::ElementsAre("Samples/kick.wav", "Samples/snare.wav"));
}

TEST_F(Join, ASwitchThatTheEndOfTheProgramCutOffIsTakenBackAtTheNextStart) {
    ada.save(set, mine);
    const auto second = add_version(theirs, "a harder kick");
    const auto download = must(service::get_version_download(ada.client, id, second.id));
    const Path version_set = folder / "incoming.als";
    put_file(version_set, theirs);
    const std::string stamp = "20250601T120000.000Z";
    const auto state = ada.project(id).state;
    // Must run while the set still holds Ada's work, since this is what the taking back restores.
    // The replacements below then imitate a program that stopped before it noted the switch as
    // done.
    const auto record = must(collab::keep_before_switch(folder, stamp, state, second.id, version_set, download.files));
    // Cut off once the kick was replaced and the set too.
    put_file(collab::switch_kept_files(folder, stamp) / "Samples" / "kick.wav", "kick");
    put_file(folder / "Samples" / "kick.wav", "a harder kick");
    put_file(set, theirs);

    collab::take_back_cut_off_switches(folder);

    EXPECT_EQ(contents_of(set), mine);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "kick");
    EXPECT_EQ(ada.project(id).state, state);

    // One that was done stays.
    const std::string later = "20250601T120001.000Z";
    // The note is the only difference from the switch above. The next call leaves this one alone,
    // and does not take back the first one a second time either.
    must(collab::note_switch_done(
        folder, later, must(collab::keep_before_switch(folder, later, state, second.id, version_set, download.files))));
    put_file(set, theirs);
    collab::take_back_cut_off_switches(folder);
    EXPECT_EQ(contents_of(set), theirs);
}

TEST_F(Join, NoSessionIsLeftWhenLiveWentAwayMeanwhile) {
    // Live goes away during a request, after the first checks have passed. The join must look
    // again before it begins the session, or one would be left without a Live behind it.
    world.service.inject("GET */status", fault::before([&] { ada.close_live(); }));
    EXPECT_EQ(failure_of(join()), "Live is not connected.");
    EXPECT_FALSE(ada.live.session.get());

    ada.open_in_live(set);
    world.service.inject("GET */status", fault::before([&] { ada.ableton->script.hello(folder / "Other.als"); }));
    EXPECT_EQ(failure_of(join()), "Open Song in Live first.");
    EXPECT_FALSE(ada.live.session.get());
    EXPECT_EQ(ada.shown_session(), nullptr);
}

TEST_F(Join, CopiesOfOneMinuteAreNumbered) {
    EXPECT_EQ(must(keep_my_copy(set, world.clock.now())), "Song (my copy 2025-06-01 12.00).als");
    // The name is only exact to the minute, so a number from 2 upwards keeps a second copy from
    // overwriting the first.
    EXPECT_EQ(must(keep_my_copy(set, world.clock.now())), "Song (my copy 2025-06-01 12.00 2).als");
    EXPECT_EQ(must(keep_my_copy(set, world.clock.now())), "Song (my copy 2025-06-01 12.00 3).als");
}

TEST_F(Join, ThePassIsRenewedEveryTwelveMinutesAlsoAfterAFailure) {
    ada.go_live(id);
    const auto first_pass = ada.ableton->script.await("session")["pass"];
    const auto passes_after = [&](Duration time) {
        // Moves in steps of 5 s and waits before each until something sleeps on the clock again.
        // One big jump could pass a renewal that has not yet gone back to sleep.
        for (; time > 0s && world.clock.await_waiters(); time -= 5s) world.clock.advance(5s);
        EXPECT_TRUE(world.clock.await_waiters());
        return world.service.requests("POST */relay-pass").size();
    };
    world.service.inject("POST */relay-pass", fault::answer(500));

    // The first request is the join's own. At 715 s nothing has been added; at 720 s the renewal
    // asks and fails, and the next attempt comes 720 s later, not sooner.
    EXPECT_EQ(passes_after(715s), 1U);
    EXPECT_EQ(passes_after(5s), 2U);
    EXPECT_EQ(passes_after(715s), 2U);
    EXPECT_EQ(passes_after(5s), 3U);
    const auto renewed = ada.ableton->script.await("session_pass")["pass"];
    EXPECT_TRUE(renewed.is_string() && renewed != first_pass);

    // The next session has a renewal of its own, and the old one must not go on beside it.
    ada.ableton->report("error");
    ada.go_live(id);
    ASSERT_TRUE(world.clock.await_waiters(2));
    // One pass for the first join, two renewals, one pass for the second join and its renewal make
    // five. A renewal left over from the first session would add a sixth.
    EXPECT_EQ(passes_after(720s), 5U);
}

}  // namespace
}  // namespace tessolar::live
