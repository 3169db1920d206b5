/*
 * Checks the decisions about shared sounds without a running Live: which offers to place, which of
 * the user's own tracks to share again after a join, which offers are news, and what is added to
 * the listed entries. The rules take everything as arguments, while SoundState remembers between
 * calls, so the order of calls matters in its tests.
 */
#include "live/sounds/rules.h"

#include "live/sounds/state.h"
#include "live/support/live_story.h"

namespace tessolar::live {
namespace {

using test::parsed;

// Plugins this computer does not have. The cases below match them without regard to case or
// punctuation, so "glimmer_2" is "GLIMMER 2". "--" is here to show that ".." does not match it,
// though neither has a letter to compare.
const PluginNames lacking{"GLIMMER 2", "Ünï-Σ²", "--"};

TEST(SoundRules, AnOfferIsPlacedWhereItIsWantedOrNeeded) {
    struct Case {
        std::string entry;
        std::optional<bool> choice;
        bool placed;
    };
    // Without a choice, another's track is placed, but an own one only if it is here already, is
    // missing or needs a lacking plugin. A choice of false beats even a missing sound, and a
    // choice of true does not help an offer that is refused, the user's own or from nobody. Flags
    // must be real booleans: 1 and "true" do not count.
    const std::vector<Case> cases{
        {R"({"from": null})", true, false},
        {R"({"from": "b", "mine": true})", true, false},
        {R"({"from": "b", "refused": true})", true, false},
        {R"({"from": "b"})", {}, true},
        {R"({"from": "b", "missing": true})", false, false},
        {R"({"from": "b", "own": true})", {}, false},
        {R"({"from": "b", "own": true})", true, true},
        {R"({"from": "b", "own": true, "here": true})", {}, true},
        {R"({"from": "b", "own": true, "here": 1, "missing": "true"})", {}, false},
        {R"({"from": "b", "own": true, "missing": true})", {}, true},
        {R"({"from": "b", "own": true, "device": "glimmer_2"})", {}, true},
        {R"({"from": "b", "own": true, "device": "Glimmer"})", {}, false},
        {R"({"from": "b", "own": true, "device": "..", "kind": "üNÏ σ²"})", {}, true},
        {R"({"from": "b", "own": true, "device": "..", "kind": "üNÏ σ"})", {}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(should_place(parsed(each.entry), lacking, each.choice), each.placed) << each.entry;
    }
}

TEST(SoundRules, OnlyPlayableOwnTracksThatNobodyOffersAreSharedAgain) {
    // Track 1 is not the user's own, 2 is offered by "b", 3 needs a lacking plugin and 6 has no
    // record. Tracks 4 and 5 share the name that the record goes by, and only the first of them
    // gets it.
    const auto entries = parsed(R"([
        {"track": "1", "name": "A"},
        {"track": "2", "name": "A", "own": true, "from": "b"},
        {"track": "3", "name": "A", "own": true, "device": "Glimmer 2"},
        {"track": "4", "name": "A", "own": true},
        {"track": "5", "name": "A", "own": true},
        {"track": "6", "name": "Never shared", "own": true}])");

    const auto sounds = shared_sound_tracks(entries.elements(), {{"A", {.device = "Pluck"}}}, lacking);

    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_EQ(sounds[0].track, "4");
    EXPECT_EQ(sounds[0].record.device, "Pluck");
}

TEST(SoundState, AnOfferIsNewsOnceForEachRevision) {
    SoundState state;
    // Gives whether this was the first listing with entries, and how many offers are news.
    const auto news = [&](std::string_view listing) {
        const auto found = state.note_offers(parsed(listing).elements());
        return std::pair(found.first, found.changed.size());
    };
    using News = std::pair<bool, std::size_t>;

    EXPECT_EQ(news("[]"), News(false, 0));
    // The user's own offer is no news, nor is one whose revision is not whole. The empty listing
    // before did not use up the first one.
    EXPECT_EQ(news(R"([{"track": "1", "from": "a", "mine": true, "rev": 1}, {"track": "2", "from": "b", "rev": 2.5}])"),
              News(true, 0));
    EXPECT_EQ(news(R"([{"track": "2", "from": "b", "rev": 0}])"), News(false, 1));
    EXPECT_EQ(news(R"([{"track": "2", "from": "b", "rev": 0}])"), News(false, 0));
    EXPECT_EQ(news(R"([{"track": "2", "from": "b", "rev": 1}])"), News(false, 1));
    // The revision is the same, but an offer that has gone missing is news again.
    EXPECT_EQ(news(R"([{"track": "2", "from": "b", "rev": 1, "missing": true}])"), News(false, 1));
    state.reset_sound_state();
    EXPECT_EQ(news(R"([{"track": "2", "from": "b", "rev": 1, "missing": true}])"), News(true, 1));
}

TEST(SoundState, AddsWhatItKnowsToEntriesOfAnyShape) {
    SoundState state;
    state.set_status("1", {.state = "freezing"});
    state.set_status("", {.error = "No."});
    state.set_missing_plugins(lacking);
    auto entries = parsed(R"([{"track": "1", "error": "old"}, {"kind": "Glimmer 2"}, null, 7])").elements();

    state.add_sound_fields(entries);

    // An old error is overwritten even when there is no new one. The null entry becomes an object
    // with the three fields, and the number is left alone.
    EXPECT_EQ(entries, parsed(R"([{"track": "1", "work": "freezing", "error": null, "lacks": false},
                                  {"kind": "Glimmer 2", "work": null, "error": null, "lacks": true},
                                  {"work": null, "error": null, "lacks": false}, 7])"));
}

}  // namespace
}  // namespace tessolar::live
