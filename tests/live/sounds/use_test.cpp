/*
 * Turns a sound offered by another member on and off and checks what is fetched from the service
 * and what the script is asked to place or remove. Each test reports an offer through FakeLive
 * first, because sound_use_body looks the track up in the session's listing.
 */
#include "live/sounds/use.h"

#include "live/sounds/store.h"
#include "live/support/live_story.h"

namespace tessolar::live {
namespace {

using namespace test;
using testing::IsEmpty;
namespace fault = sandbox::fault;

class UseSound : public LiveStory {
protected:
    UseSound() { ada.go_live(id); }

    /// Ben offers a sound that is not placed unless Ada asks.
    void offer(const std::vector<SoundFile>& files, int revision = 1) {
        // "refused" keeps the offer from being placed on its own, so the requests counted below
        // come from use() alone.
        const json::Object entry{
            {"track", "id-Lead"}, {"from", "ben"}, {"refused", true}, {"rev", revision}, {"files", files}};
        ada.ableton->report("live", {{"sounds", json::Array{entry}}});
    }

    Result<> use(bool on = true) { return sound_use_body(ada.live, id, "id-Lead", on); }

    // The size must match the content, since "a pad" has 5 bytes and a shorter file counts as not
    // whole.
    const SoundFile pad{.sha = world.service.add_content(id, "a pad"), .size = 5, .ext = "flac"};
};

TEST_F(UseSound, FetchesOnlyWhatIsNotHereWhole) {
    // 3 of the 5 bytes, as if an earlier fetch had broken off. The offer then names the file
    // twice, yet it is fetched once, and the second use() finds it whole.
    put_file(sound_file_path(folder, pad), "a p");
    offer({pad, pad});

    must(use());
    must(use(false));
    must(use());

    EXPECT_EQ(contents_of(sound_file_path(folder, pad)), "a pad");
    EXPECT_EQ(world.service.requests("POST */links").size(), 1U);
    EXPECT_EQ(world.service.requests("GET /storage/*").size(), 1U);
    EXPECT_EQ(ada.ableton->asked_to("place").size(), 2U);
    EXPECT_EQ(ada.ableton->asked_to("remove"), parsed(R"([{"track": "id-Lead"}])"));
}

TEST_F(UseSound, AnOfferCannotNameAFileOutsideTheSounds) {
    // One bad file spoils an offer, even beside a good one. The first bad sha still has 64
    // characters, so checking the length would not be enough; the others are 63 characters, upper
    // case, or a path in the extension.
    const std::vector<std::vector<SoundFile>> offers{
        {},
        {pad, {.sha = "../../" + pad.sha.substr(6), .ext = "wav"}},
        {{.sha = pad.sha.substr(1), .ext = "wav"}},
        {{.sha = std::string(64, 'A'), .ext = "wav"}},
        {{.sha = pad.sha, .ext = "wav/../../../Song.als"}},
    };
    for (const auto& files : offers) {
        offer(files);
        EXPECT_EQ(failure_of(use()), "Ableton could not play the shared sound. Try again.");
    }
    // The names are checked before the service is asked for links.
    EXPECT_THAT(world.service.requests("POST */links"), IsEmpty());
}

TEST_F(UseSound, AFailureShowsOnTheTrackUntilTheNextSuccess) {
    EXPECT_EQ(failure_of(use()), "This track is not in the set any more.");
    offer({pad});
    // Answers one request only, so the next use() reaches the real content.
    world.service.inject("POST */links", fault::answer(200, R"({"files": []})"));

    EXPECT_EQ(failure_of(use()), "The shared sound is not in the project any more.");
    EXPECT_EQ(ada.shown_session()["sounds"][0]["error"], "The shared sound is not in the project any more.");

    must(use());
    EXPECT_EQ(ada.shown_session()["sounds"][0]["error"], nullptr);

    ada.ableton->report("connecting");
    EXPECT_EQ(failure_of(use()), "Start live work first.");
}

TEST_F(UseSound, ASoundThatIsReplacedOrTurnedOffWhileItIsFetchedIsNotPlaced) {
    offer({pad});
    // A new revision arrives during the fetch. The call still succeeds, but the old sound is not
    // placed.
    world.service.inject("GET /storage/*", fault::before([&] { offer({pad}, 2); }));
    must(use());

    // Empties the file, or the second use() would find it whole and never fetch, and the sound
    // could not be turned off in between.
    put_file(sound_file_path(folder, pad), "");
    world.service.inject("GET /storage/*", fault::before([&] { must(use(false)); }));
    must(use());

    EXPECT_EQ(world.service.requests("GET /storage/*").size(), 2U);
    EXPECT_THAT(ada.ableton->asked_to("place"), IsEmpty());
}

}  // namespace
}  // namespace tessolar::live
