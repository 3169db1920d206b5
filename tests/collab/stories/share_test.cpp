/*
 * Drives sharing from Bo's computer against a service on which Ada, or an injected fault, can move
 * main first. An ordinary share answers that it is behind when main has moved, while a live one
 * goes on and compares Bo's set with main's. Plug-in data that his set lacks is carried over from
 * main where its track still exists. For what cannot be carried, the check passed in decides
 * whether to ask, to keep the work next to main or to share anyway. The last tests cover the set
 * fetched for comparing and the file that lists carried devices.
 */
#include "collab/share/share.h"

#include "collab/project/layout.h"
#include "collab/share/carried_list.h"
#include "collab/share/carry.h"
#include "collab/status/local.h"
#include "collab/support/band.h"
#include "json/read.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

struct Sharing : Band {
    /// As during live work, when main may have moved on.
    json::Value save_live(const collab::LossCheck& check) {
        return must(share_version(bo.collab, id, "Live work", true, check));
    }

    /// Ada adds tracks with a plug-in each, of which Bo's set knows nothing.
    void publish_new_tracks(std::initializer_list<std::string_view> names) {
        // All the tracks go into one publish, so main moves by a single version however many names
        // are given.
        std::string tracks;
        for (const auto name : names) tracks += formatted("track {}\n  plugin VST3 Synth = warm\n", name);
        publish(ada, "clip melody\n", "clip melody\n" + tracks);
    }

    // The answer when Bo's set brings nothing new compared with his base.
    const json::Value nothing = json::Object{{"message", "There are no changes to share."}, {"nothingToShare", true}};
};

json::Value item(std::string_view track, std::string_view device, std::string_view what) {
    return json::Object{{"device", device}, {"format", "VST3"}, {"track", track}, {"what", what}};
}

TEST_F(Sharing, TheNewestSaveBecomesTheNextVersionAndTheBase) {
    const auto first = service.head(id);
    EXPECT_EQ(share(bo), nothing);
    edit(bo, "root notes", "walking");

    // The note is trimmed and then cut to 500 characters: 499 of the 600 letters and the ellipsis.
    const auto answer = share(bo, " \n" + std::string(600, 'n'));

    const auto head = service.head(id);
    EXPECT_EQ(answer, (json::Object{{"fromOwner", json::Array()}, {"number", 2}, {"versionId", head.id}}));
    EXPECT_EQ(head_text(), set_text(bo));
    EXPECT_EQ(head.note, std::string(499, 'n') + "…");
    EXPECT_EQ(head.summary, "Changed Bass.");
    EXPECT_EQ(head.parent_id, first.id);
    // Sharing first stores the set as a draft, and the version names that draft as its second
    // parent next to the version it was based on.
    EXPECT_EQ(head.second_parent_id, service.drafts(id).back().id);
    EXPECT_EQ(must(json::parse(head.manifest_json))["set"]["path"], "Song.als");
    EXPECT_EQ(state(bo).base_version_id, head.id);
    EXPECT_EQ(contents_of(collab::layout::base_set(folder(bo))), head_text());
    EXPECT_EQ(share(bo), nothing);
}

TEST_F(Sharing, AVersionThatSlipsInFirstIsNotOverwritten) {
    edit(bo, "root notes", "walking");
    // The first of Bo's two posts is his draft.
    service.inject("POST */versions", sandbox::fault::before([&] { service.add_version(id, {.set_bytes = "first"}); }),
                   sandbox::nth(2));

    // Bo's base is still version 1 when his post arrives after the other version. The answer is no
    // failure but `behind`, and his base stays put so that getting changes can merge from it.
    EXPECT_EQ(share(bo), (json::Object{{"behind", true}}));
    EXPECT_EQ(head_text(), "first");
    EXPECT_EQ(state(bo).base_number, 1);
}

TEST_F(Sharing, ALostAnswerIsAFailureFromWhichGettingChangesRecovers) {
    edit(bo, "root notes", "walking");
    // The service makes version 2, but Bo's computer never hears of it and keeps version 1 as its
    // base. His next share therefore finds main ahead of him, though the version there is his own.
    service.inject("POST */versions", sandbox::fault::lose_answer(), sandbox::nth(2));
    EXPECT_FALSE(share_version(bo.collab, id, "", false, collab::Skip{}));
    edit(bo, "walking", "slap");

    EXPECT_EQ(share(bo)["behind"], true);
    get_changes(bo);
    // Getting changes merges Bo's own "walking" with the "slap" he made of it. The newer text has
    // to win without a question, and it becomes version 3.
    EXPECT_EQ(share(bo)["number"], 3);
    EXPECT_EQ(head_text(), song_with({{"root notes", "slap"}}));
}

TEST_F(Sharing, OnlyTheOwnerRemovesFiles) {
    edit(bo, "  file Samples/kick.wav\n", "");
    EXPECT_EQ(failure_of(share_version(bo.collab, id, "", false, collab::Skip{})),
              "Only the Owner can remove files from the project. Put these back, or ask the Owner: Samples/kick.wav");
    // The refusal comes before a version is made, so the project is unchanged and Bo can put the
    // file back and share again.
    EXPECT_THAT(service.versions(id), SizeIs(1));
}

TEST_F(Sharing, DataOfAPluginThatThisComputerLacksIsCarriedOver) {
    bo.lack("plugin Glimmer");
    // Takes out the plug-in's data, as happens when a computer without the plug-in saves the set.
    // That alone is no change of Bo's, so there is nothing to share.
    edit(bo, " = bright pad", "");
    EXPECT_EQ(must(share_version(bo.collab, id, "", false, collab::Ask{})), nothing);

    edit(bo, "root notes", "walking");
    const auto saved = set_text(bo);
    const auto answer = must(share_version(bo.collab, id, "", false, collab::Ask{}));

    EXPECT_EQ(answer["fromOwner"], json::Array{item("Lead", "Glimmer", "data")});
    // The version has the data again, taken from the base, next to Bo's edit. The base copy
    // follows the version, while his own set is left as he saved it.
    EXPECT_EQ(head_text(), song_with({{"root notes", "walking"}}));
    EXPECT_EQ(contents_of(collab::layout::base_set(folder(bo))), head_text());
    EXPECT_EQ(set_text(bo), saved);
}

TEST_F(Sharing, NewerDataIsCarriedEveryTimeUntilTheSetHasIt) {
    publish(ada, "bright pad", "dark pad");
    edit(bo, "root notes", "walking");
    EXPECT_EQ(save_live(collab::Ask{})["fromOwner"], json::Array{item("Lead", "Glimmer", "data")});
    edit(bo, "walking", "slap");
    // After the first live save main has "dark pad" while Bo's set still says "bright pad".
    // Without a record of what was carried, the old data would look like his edit and undo Ada's.
    save_live(collab::Ask{});

    EXPECT_EQ(head_text(), song_with({{"root notes", "slap"}, {"bright pad", "dark pad"}}));
    EXPECT_EQ(local_status(bo.collab, id)["newer"],
              (json::Array{json::Object{{"device", "Glimmer"}, {"track", "Lead"}}}));

    // Once a merge has brought the data in, what Bo does to it is his own change again.
    get_changes(ada);
    publish(ada, "four on the floor", "breakbeat");
    get_changes(bo);
    // The edit throws if "dark pad" is not there, so it also proves that the merge brought the
    // data into Bo's set.
    edit(bo, "dark pad", "Bo's pad");
    save_live(collab::Ask{});
    EXPECT_THAT(head_text(), HasSubstr("Bo's pad"));
}

TEST_F(Sharing, ACarriedDeviceJoinsTheManifest) {
    publish(ada, "  clip root notes", "  plugin VST3 Growl = deep\n  clip root notes");
    edit(bo, "melody", "hook");

    // The whole device can be carried because Bo's set still has the Bass track to put it on, so
    // even `Keep` makes a version here.
    EXPECT_EQ(save_live(collab::Keep{})["fromOwner"], json::Array{item("Bass", "Growl", "device")});

    EXPECT_THAT(head_text(), testing::AllOf(HasSubstr("Growl = deep"), HasSubstr("hook")));
    // The manifest made from Bo's set would not know Growl. It has to be added for the carried
    // device, and listed once.
    EXPECT_THAT(must(json::parse(service.head(id).manifest_json))["plugins"].elements(),
                testing::Contains(json::Object{{"format", "VST3"}, {"name", "Growl"}}).Times(1));
}

TEST_F(Sharing, DataThatWouldBeLostIsAskedAboutFirst) {
    publish_new_tracks({"Pad"});
    edit(bo, "root notes", "walking");

    // Without main's set nobody can say what would be lost, so `losing` is null, which differs
    // from an empty list. The next call can compare and names the track.
    service.inject("POST */download", sandbox::fault::answer(500));
    EXPECT_EQ(save_live(collab::Ask{}), (json::Object{{"losing", nullptr}, {"number", 2}}));
    EXPECT_EQ(save_live(collab::Ask{}),
              (json::Object{{"losing", json::Array{item("Pad", "Synth", "track")}}, {"number", 2}}));
    EXPECT_THAT(service.versions(id), SizeIs(2));

    // `Skip` shares without asking: version 3 is Bo's set as it stands, without the Pad track.
    EXPECT_EQ(save_live(collab::Skip{})["number"], 3);
    EXPECT_EQ(head_text(), set_text(bo));
}

TEST_F(Sharing, LiveWorkThatWouldLoseDataIsKeptNextToMainOnce) {
    publish_new_tracks({"A", "B", "C", "D", "E"});
    edit(bo, "root notes", "walking");
    service.inject("POST */download", sandbox::fault::answer(500));
    // When the comparison fails, `Keep` fails too rather than store the work without knowing
    // whether it had to be kept aside.
    EXPECT_FALSE(share_version(bo.collab, id, "", true, collab::Keep{}));

    const auto answer = save_live(collab::Keep{});
    EXPECT_EQ(answer["kept"], true);
    EXPECT_THAT(answer["lost"].elements(), SizeIs(5));
    // The same set saved again gets the same answer and no second copy, so repeated live saves do
    // not pile up.
    EXPECT_EQ(save_live(collab::Keep{}), answer);

    const auto kept = service.kept_versions(id);
    ASSERT_THAT(kept, SizeIs(1));
    // The note names the first three of the five losses and counts the rest, which gives "2 more".
    EXPECT_EQ(kept[0].note, "Live work, kept next to version 2, which has Synth on A, Synth on B, Synth on C, 2 more");
    EXPECT_EQ(service.set_bytes(kept[0]), set_text(bo));
    EXPECT_THAT(service.versions(id), SizeIs(2));
    EXPECT_EQ(state(bo).base_number, 1);
}

TEST_F(Sharing, LiveWorkFollowsOnlyAVersionFromItsOwnTime) {
    publish(ada, "melody", "hook");
    edit(bo, "root notes", "walking");
    const auto made = service.head(id).created_at;

    // One period ends before main's version was made and the other starts after it. In both cases
    // the work is kept aside although nothing would be lost, hence the empty `lost`.
    for (const auto& period : {collab::KeepOutside{"2001", "2002"}, collab::KeepOutside{"2098", "2099"}}) {
        EXPECT_EQ(save_live(period), (json::Object{{"kept", true}, {"lost", json::Array()}, {"number", nullptr}}));
    }
    EXPECT_EQ(service.kept_versions(id).at(0).note, "Live work, kept next to version 2");
    // Both ends of the period count as inside, so a period that is just the version's own moment
    // lets the work become version 3.
    EXPECT_EQ(save_live(collab::KeepOutside{made, made})["number"], 3);

    edit(bo, "walking", "slap");
    // The period matters only when main has moved past Bo's base. Version 3 is his own, so the
    // next save follows it whatever the period.
    EXPECT_EQ(save_live(collab::KeepOutside{"2001", "2002"})["number"], 4);
}

TEST_F(Sharing, OnlyTheLastSetFetchedForComparingIsKept) {
    const auto fetch = [&](std::string_view version_id) {
        return download_set_for_compare(bo.collab, bo.client, id, folder(bo), version_id);
    };
    EXPECT_EQ(contents_of(must(fetch(service.head(id).id))), first_song);
    put_file(collab::layout::merges_dir(folder(bo)) / "compare-cut-off.als.part", "half");
    publish(ada, "melody", "hook");
    const auto newest = must(fetch(service.head(id).id));
    // Fetching the newest set clears away the earlier one and the partial file of a download that
    // was cut off.
    EXPECT_THAT(names_in(newest.parent_path()), ElementsAre(to_text(newest.filename())));

    service.set_reachable(false);
    // The set fetched last is answered from disk, so comparing again works without the service.
    EXPECT_EQ(contents_of(must(fetch(service.head(id).id))), head_text());
    EXPECT_EQ(failure_of(fetch("../../x")), "That id is not valid.");
}

TEST(CarriedList, ListsEachDeviceOnceAndReplacesADamagedListOnlyOnceItIsSetAside) {
    const TempFolder project;
    const auto entry = [](json::Value n) { return json::Object{{"track", "Lead"}, {"device", "Glimmer"}, {"n", n}}; };
    const auto list = put_file(collab::layout::carried_file(project.path()), "{}");

    must(collab::add_carried_losses(project.path(), json::Array{entry(nullptr), entry(1)}));
    must(collab::add_carried_losses(project.path(), json::Array{entry(2), entry(1)}));

    EXPECT_THAT(must(collab::read_carried_list(project.path())), ElementsAre(entry(nullptr), entry(2)));
    const auto names = names_in(list.parent_path());
    ASSERT_THAT(names, ElementsAre(testing::StartsWith("carried.damaged-"), to_text(list.filename())));
    EXPECT_EQ(contents_of(list.parent_path() / names[0]), "{}");

    // The file stays unreadable for as long as `held` lives. It may still hold good entries, so
    // adding has to fail rather than set it aside and start a new list as it did for the damaged
    // one.
    const auto held = make_unreadable(list);
    EXPECT_THAT(failure_of(collab::add_carried_losses(project.path(), json::Array{entry(3)})),
                testing::StartsWith("Could not read "));
    // A share that reads it fails rather than take it for empty.
    EXPECT_THAT(failure_of(collab::read_carried_list(project.path())), testing::StartsWith("Could not read "));
}

}  // namespace
}  // namespace tessolar::test
