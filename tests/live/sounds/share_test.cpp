/*
 * Shares the sound of a track from a simulated Live and checks each stage: freezing, saving,
 * unfreezing, uploading and offering it to the room. Most tests make FakeLive, the window system
 * or the service misbehave, call sound_share_body or stop_sound directly, and then look at the
 * returned message, the requests the script got, the set on disk and the records in the sounds
 * file. Those records decide what is shared again at the next join, so many tests end by reading
 * them.
 */
#include "live/sounds/share.h"

#include "base/sha256.h"
#include "base/text.h"
#include "collab/drafts/pack.h"
#include "collab/drafts/queue.h"
#include "live/session/leave.h"
#include "live/sounds/store.h"
#include "live/support/live_story.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::live {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fault = sandbox::fault;

/// Has the script give this answer to one kind of request.
std::function<void(LiveComputer&)> answers(const std::string& action, const std::string& answer) {
    // Requests of another kind get no replacement, so FakeLive answers them as usual. This takes
    // the place of an earlier answer function, so two calls do not add up.
    return [=](LiveComputer& computer) {
        computer.ableton->quirks.lock()->answer = [=](const json::Value& request) {
            return request["do"] == action ? std::optional(parsed(answer).members()) : std::nullopt;
        };
    };
}

class ShareSound : public LiveStory {
protected:
    // The members below have their values before this body runs, so lead can be used here.
    ShareSound() { ada.go_live(id, {{"sounds", json::Array{lead}}}); }

    Result<> share() { return sound_share_body(ada.live, id, "id-Lead"); }
    [[nodiscard]] json::Value shown_lead() const { return ada.shown_session()["sounds"][0]; }

    const json::Value lead = parsed(R"({"track": "id-Lead", "name": "Lead", "device": "Glimmer", "own": true})");
    const std::string audio = FakeLive::audio_of("Lead");
};

TEST_F(ShareSound, ATrackIsFrozenSharedPlacedOnTheOtherComputerAndSharedAgainAfterARejoin) {
    must(share());

    // FakeLive writes two frozen lines for a frozen track, which gives two clips of one audio
    // file. The 7 is the "at" of its answer to the script's requests.
    const auto offer = ada.ableton->asked_to("share").at(0);
    const auto& clip = offer["clips"][1];
    EXPECT_EQ(offer, (json::Object{{"track", "id-Lead"}, {"device", "Glimmer"}, {"at", 7}, {"clips", offer["clips"]}}));
    EXPECT_EQ(offer["clips"].elements().size(), 2U);
    // The extension is offered in lower case, though FakeLive wrote the file as ".WAV".
    EXPECT_EQ(clip, (json::Object{{"sha", sha256_hex(audio)},
                                  {"size", audio.size()},
                                  {"ext", "wav"},
                                  {"at", 4.0},
                                  {"len", 4.0},
                                  {"from", 0.0},
                                  {"warped", true}}));
    // The set was saved frozen so that its audio could be read. It holds the plain song again
    // because it is saved once more after the track is unfrozen.
    EXPECT_EQ(contents_of(set), song);
    EXPECT_FALSE(ada.ableton->is_frozen("Lead"));
    // Several views may show the same stage, so repeats in a row are folded into one. The null at
    // both ends means that no work is shown before and after.
    json::Array work;
    for (const auto& view : ada.events.payloads("collab://live-session")) {
        if (work.empty() || work.back() != view["sounds"][0]["work"]) work.push_back(view["sounds"][0]["work"]);
    }
    EXPECT_EQ(work, parsed(R"([null, "freezing", "saving", "unfreezing", "uploading", null])"));

    LiveComputer ben{world, "Ben"};
    ben.lack("plugin Glimmer");
    world.service.add_member(id, ben.email());
    // Names Glimmer as a plugin of the project, which is how Ben's computer can come to know that
    // it lacks it.
    put_file(collab::layout::base_manifest(ben.place_project(id)),
             R"({"plugins": [{"name": "Glimmer", "format": "VST3"}]})");
    ben.open_in_live(ben.set_of(id));
    auto offered = lead;
    offered.set("from", "ada");
    offered.set("rev", 1);
    offered.set("files", offer["clips"]);
    ben.go_live(id, {{"sounds", json::Array{offered}}});
    // The sound is fetched and placed in the background after the report, so the test has to wait
    // for the request.
    ASSERT_TRUE(eventually([&] { return !ben.ableton->asked_to("place").empty(); }));
    const auto placed = to_path(ben.ableton->asked_to("place")[0]["paths"][sha256_hex(audio)].text());
    EXPECT_EQ(placed.parent_path(), collab::layout::sounds_dir(ben.project(id).folder));
    EXPECT_EQ(contents_of(placed), audio);
    EXPECT_EQ(ben.shown_session()["sounds"][0]["lacks"], true);
    EXPECT_EQ(failure_of(sound_share_body(ben.live, id, "id-Lead")),
              "This computer does not have Glimmer. A person who has it can share the sound.");

    // The listing names no offer after the rejoin, so the sound is shared again from its record.
    // This time the request carries the track's "sum" in place of "at", and the count of "start"
    // stays at 1 because nothing is frozen anew.
    leave_if_project(ada.live, id);
    ada.go_live(id, {{"sounds", json::Array{lead}}});
    ASSERT_TRUE(eventually([&] { return ada.ableton->asked_to("share").size() == 2; }));
    EXPECT_EQ(
        ada.ableton->asked_to("share")[1],
        (json::Object{{"track", "id-Lead"}, {"device", "Glimmer"}, {"sum", "sum-Lead"}, {"clips", offer["clips"]}}));
    EXPECT_EQ(ada.ableton->asked_to("start").size(), 1U);
}

// One way for a share to fail. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique.
struct Mishap {
    std::string name;
    std::function<void(LiveComputer&)> arrange;
    // How the message begins. The engine adds its own words after the colon, so the whole text is
    // not compared.
    std::string text;
};

class ShareGoesWrong : public ShareSound, public testing::WithParamInterface<Mishap> {};

// Whatever step fails, the same things must hold: the message also stands on the track, no work is
// shown, the track is unfrozen, the set on disk is the plain song, the script was told of the end
// once, no record is left and another sound can be prepared.
TEST_P(ShareGoesWrong, AndLeavesTheTrackAsItWas) {
    GetParam().arrange(ada);

    const auto text = failure_of(share());

    EXPECT_THAT(text, testing::StartsWith(GetParam().text));
    EXPECT_EQ(shown_lead()["error"], text);
    EXPECT_EQ(shown_lead()["work"], nullptr);
    EXPECT_FALSE(ada.ableton->is_frozen("Lead"));
    EXPECT_EQ(contents_of(set), song);
    EXPECT_EQ(ada.ableton->asked_to("end").size(), 1U);
    EXPECT_THAT(must(load_shared_sounds(folder)), IsEmpty());
    EXPECT_FALSE(ada.live.preparation.is_busy());
}

// The mishaps run from the first step to the last. In OfferRefused the audio has been uploaded
// already, and still no record may remain, or the next join would share a sound that the room
// never took.
INSTANTIATE_TEST_SUITE_P(
    AtEachStep, ShareGoesWrong,
    testing::Values(
        Mishap{"LiveStaysBehind", [](auto& ada) { ada.windows.lets_windows_come_to_front = false; },
               "Ableton did not come to the front. Click Ableton once, then try again."},
        Mishap{"NoFreeze", [](auto& ada) { ada.ableton->quirks.lock()->freezes = false; },
               "Ableton did not freeze Lead. Choose Freeze Track in Ableton once to see why."},
        Mishap{"NoSave", [](auto& ada) { ada.ableton->quirks.lock()->saves = false; },
               "Ableton did not save the set. Save it once yourself, then try again."},
        Mishap{"TheSetWasWrittenOverSinceLiveLoadedIt",
               [](auto& ada) { link::expect_own_write(ada.live.link, *link::link_status(ada.live.link).set_path); },
               "Ableton did not save the set. Save it once yourself, then try again."},
        Mishap{"NoIndex", answers("start", R"({"ok": true, "index": -1})"), "This track is not in the set any more."},
        Mishap{"EngineFails", answers("start", R"({"ok": true, "index": 9})"), "The set engine could not do this: "},
        Mishap{"OddAudio", [](auto& ada) { ada.ableton->quirks.lock()->frozen_extension = ".mp3"; },
               "Ableton froze this track to a kind of file Tessolar cannot share."},
        Mishap{
            "UploadRefused",
            [](auto& ada) { ada.world.service.inject("POST */blobs/check", fault::refuse(403, "full", "No room.")); },
            "No room."},
        Mishap{"OfferRefused", answers("share", R"({"ok": false, "reason": "not_live"})"), "Start live work first."}),
    [](const auto& each) { return each.param.name; });

TEST_F(ShareSound, ATrackThatStaysFrozenIsReportedAndNotShared) {
    ada.ableton->quirks.lock()->unfreezes = false;

    EXPECT_EQ(failure_of(share()), "Lead is still frozen. Choose Unfreeze Track in Ableton.");

    EXPECT_EQ(ada.ableton->asked_to("end").size(), 1U);
    // Uploading comes after unfreezing, so a track that stays frozen has sent nothing to the
    // service.
    EXPECT_FALSE(world.service.content(sha256_hex(audio)));
}

TEST_F(ShareSound, ATrackThatTheUserFrozeStaysFrozenAndNeedsNoFreshSave) {
    ada.ableton->freeze("Lead");
    ada.ableton->save();
    // With Live unable to come to the front, a share that needed the freeze or save keys would
    // fail as in LiveStaysBehind. That this one succeeds shows that it reads the set as the user
    // saved it.
    ada.windows.lets_windows_come_to_front = false;

    must(share());

    EXPECT_TRUE(ada.ableton->is_frozen("Lead"));
    EXPECT_EQ(world.service.content(sha256_hex(audio)), audio);
}

TEST_F(ShareSound, AFrozenTrackThatPlaysAFileFromOutsideTheProjectIsNotShared) {
    ada.ableton->freeze("Lead");
    ada.ableton->save();
    ada.windows.lets_windows_come_to_front = false;
    const auto outside = ada.home.path() / "Documents" / "Lead.wav";
    put_file(outside, "a file of Ada's own");
    // As another member's set may name it, at the same place under every member's home folder.
    const auto frozen_at = to_text(set.parent_path() / "Freeze" / "Lead.WAV");
    // Points both frozen lines at the outside file, leaving the set otherwise as Live saved it.
    put_file(set, replace_all(contents_of(set), frozen_at, to_text(outside)));

    EXPECT_EQ(failure_of(share()),
              "This track plays Lead.wav, which lies outside the project folder, so Tessolar does not share it.");
    EXPECT_FALSE(world.service.content(sha256_hex("a file of Ada's own")));
    EXPECT_THAT(must(load_shared_sounds(folder)), IsEmpty());
}

TEST_F(ShareSound, TheFrozenSaveMakesNoDraftAndIsSavedOverLater) {
    ada.ableton->quirks.lock()->answer = [&](const json::Value& request) {
        // The held key keeps the second save from being pressed once the track is unfrozen, so the
        // frozen set stays on disk. Returning nothing lets FakeLive give its usual answer.
        if (request["do"] == "end") ada.windows.user_holds_a_key = true;
        return std::nullopt;
    };

    must(share());

    EXPECT_THAT(contents_of(set), testing::HasSubstr("frozen"));
    const auto lock = collab::project_lock(ada.collab, id);
    // The set on disk differs from the song only by the frozen audio, which must not count as the
    // user's work. The pending autosave is what later writes the plain set.
    EXPECT_FALSE(must(pack_draft(ada.collab, folder, ada.project(id).state, collab::Progress::silent)));
    EXPECT_THAT(collab::read_queue(folder).items, IsEmpty());
    EXPECT_TRUE(ada.live.autosave.is_save_pending());
}

TEST_F(ShareSound, AnotherSetThatTheUserOpensMeanwhileIsNotSaved) {
    ada.ableton->quirks.lock()->answer = [&](const json::Value& request) {
        // The other set opens while "start" is being answered, before any key is pressed. Pressing
        // save now would write a set that the user did not ask to save.
        if (request["do"] == "start") ada.ableton->script.send("set_changed", {{"set", json::Object{{"path", "B"}}}});
        return std::nullopt;
    };

    EXPECT_FALSE(share());

    EXPECT_THAT(ada.windows.pressed.copy(), testing::Not(testing::Contains(FakeWindowSystem::save_keys)));
}

TEST_F(ShareSound, ABusyScriptIsAskedAgainForTwentySecondsAndOneSoundIsPreparedAtATime) {
    answers("start", R"({"ok": false, "reason": "busy"})")(ada);
    EXPECT_EQ(failure_of(share()), "Ableton still sends changes. Wait a moment, then try again.");
    // One first request and 40 repeats, which over twenty seconds makes one each half second. No
    // "end" follows, because no "start" was accepted.
    EXPECT_EQ(ada.ableton->asked_to("start").size(), 41U);
    EXPECT_THAT(ada.ableton->asked_to("end"), IsEmpty());

    Guarded<std::string> second_share;
    // Tries the second share from inside the first one's "start", when the first is sure to be
    // under way. It also replaces the busy answer, so the first share can now go through.
    ada.ableton->quirks.lock()->answer = [&](const json::Value& request) {
        if (request["do"] == "start") second_share.set(failure_of(sound_share_body(ada.live, id, "id-Drums")));
        return std::nullopt;
    };
    must(share());
    EXPECT_EQ(second_share.copy(), "Ableton prepares another sound. Wait a moment, then try again.");
}

TEST_F(ShareSound, AStoppedSoundIsForgottenOnlyOnceTheScriptHasClearedIt) {
    // Records go by the track's name, while stop_sound is given its id, so the listing or the
    // record has to link the two.
    must(write_sounds_file(folder, {{"Lead", {}}, {"Other", {}}}));
    answers("clear", R"({"ok": false, "reason": "Playing"})")(ada);
    EXPECT_EQ(failure_of(stop_sound(ada.live, id, "id-Lead")), "Ableton could not do this. Try again.");
    EXPECT_EQ(must(load_shared_sounds(folder)).size(), 2U);

    // Back to the default quirks, which also drops the refusing answer.
    ada.ableton->quirks.set({});
    must(stop_sound(ada.live, id, "id-Lead"));
    EXPECT_THAT(must(load_shared_sounds(folder)), ElementsAre(testing::Key("Other")));
}

TEST_F(ShareSound, ASoundThatTheSessionDoesNotListJustThenIsStoppedByItsRecord) {
    must(share());
    // Adds a second record and keeps Lead's as the share wrote it, since the id in that record is
    // all that can find the track once the listing is empty.
    must(write_sounds_file(folder, [&] {
        auto sounds = must(load_shared_sounds(folder));
        sounds.emplace("Other", Shared{.track = "id-Other"});
        return sounds;
    }()));
    ada.ableton->report("live", {{"sounds", json::Array{}}});

    must(stop_sound(ada.live, id, "id-Lead"));

    EXPECT_THAT(must(load_shared_sounds(folder)), ElementsAre(testing::Key("Other")));
    EXPECT_EQ(failure_of(stop_sound(ada.live, id, "id-Lead")),
              "Tessolar does not know this sound. Join again, then stop it.");
    // The second stop found neither a listing nor a record, so the script was not asked again.
    EXPECT_EQ(ada.ableton->asked_to("clear").size(), 1U);
}

TEST_F(ShareSound, AListOfSoundsThatCannotBeReadJustNowIsNotWrittenOver) {
    must(write_sounds_file(folder, {{"Lead", {}}, {"Other", {}}}));
    {
        const auto held = make_unreadable(collab::layout::sounds_file(folder));
        // The share itself succeeds, though its record cannot be added to a list that cannot be
        // read. Starting a new list here would lose "Other".
        must(share());
        // Its record may be in there, and would share it again at the next join.
        EXPECT_THAT(failure_of(stop_sound(ada.live, id, "id-Lead")), testing::HasSubstr("sounds.json"));
    }
    EXPECT_THAT(must(load_shared_sounds(folder)), ElementsAre(testing::Key("Lead"), testing::Key("Other")));

    must(stop_sound(ada.live, id, "id-Lead"));
    EXPECT_THAT(must(load_shared_sounds(folder)), ElementsAre(testing::Key("Other")));
}

}  // namespace
}  // namespace tessolar::live
