/*
 * Tests how a project or an old version gets onto a computer and is opened in Live. open_project
 * checks the set against the computer's Live, Packs and plugins, downloads it if there is no
 * usable copy and hands it to the opener; later calls just open that copy. open_version makes
 * separate copies under the read-only root that do not count as the user's project. The tests
 * disturb downloads, launches, state files and timing to see which folders remain and which set
 * opens.
 */
#include "collab/open/open.h"

#include <future>
#include <optional>
#include <thread>
#include <tuple>

#include "collab/kept/copies.h"
#include "collab/merge/get_changes.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/support/band.h"
#include "link/support/scripted_live.h"
#include "os/file_system.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Opening : Band {
    // Cy is a member without a copy, so the first open_project has to download. Bo, in contrast,
    // starts with one.
    Opening() { service.add_member(id, cy.email()); }

    Computer cy{world, "Cy"};
};

json::Value stopped(const std::vector<std::string>& blockers, const std::vector<std::string>& warnings) {
    return json::Object{{"blockers", blockers}, {"opened", false}, {"warnings", warnings}};
}

TEST_F(Opening, DownloadsTheNewestVersionOnceAndThenOnlyOpensIt) {
    publish(ada, "melody", "new melody");
    cy.start_link();
    ScriptedLive live(cy.link);
    live.hello();

    const auto answer = must(open_project(cy.collab, id, false));

    const auto here = collab::projects_root(cy.places) / "Song";
    const json::Value opened = json::Object{{"blockers", json::Array()}, {"opened", true}, {"warnings", json::Array()}};
    // The answer names the folder only when the call downloaded the project.
    auto downloaded = opened;
    downloaded.set("folder", to_text(here));
    EXPECT_EQ(answer, downloaded);
    EXPECT_EQ(state(cy), (collab::State{.project_id = id,
                                        .project_name = "Song",
                                        .role = "member",
                                        .set_name = "Song.als",
                                        .base_version_id = service.head(id).id,
                                        .base_number = 2}));
    EXPECT_EQ(set_text(cy), head_text());
    EXPECT_EQ(contents_of(collab::layout::base_set(here)), head_text());
    EXPECT_EQ(contents_of(here / "Samples" / "kick.wav"), "boom");

    service.set_reachable(false);
    EXPECT_EQ(must(open_project(cy.collab, id, false)), opened);
    EXPECT_EQ(must(open_my_set(cy.collab, id)), json::Object());
    // Three opens of one path: the download, the repeat and open_my_set, the last two without the
    // service.
    EXPECT_THAT(cy.opener.paths.all(), testing::AllOf(testing::SizeIs(3), testing::Each(here / "Song.als")));
}

TEST_F(Opening, WarningsStopItUntilTheUserConfirms) {
    publish(ada, "  clip root notes\n", "  pack Strings\n  pack Brass\n  plugin AU Warmth = on\n");
    for (const auto* what : {"pack Strings", "pack Brass", "plugin Glimmer"}) cy.lack(what);
    // Live comes first, then the Packs sorted by name, then the plugins. Warmth is listed although
    // it is not among the things Cy lacks: its AU format is enough.
    const std::vector<std::string> warnings{
        "Open Live with the Tessolar script so the app can check your Live version.",
        "The Brass Pack is not installed on this computer.",
        "The Strings Pack is not installed on this computer.",
        "Warmth (AU) exists only on Mac.",
        "Glimmer (VST3) was not found on this computer.",
    };

    EXPECT_EQ(must(open_project(cy.collab, id, false)), stopped({}, warnings));
    EXPECT_FALSE(os::exists(collab::projects_root(cy.places)));
    EXPECT_THAT(names_in(collab::collab_tmp_dir(cy.places)), IsEmpty());

    // Confirming lifts the stop but not the warnings, which come back with the opened project.
    EXPECT_EQ(must(open_project(cy.collab, id, true))["warnings"], warnings);
    EXPECT_EQ(set_text(cy), head_text());
}

TEST_F(Opening, AnotherLiveStopsItWhateverTheUserSays) {
    cy.start_link();
    ScriptedLive live(cy.link);
    live.hello(std::nullopt, "1.0.0", "11.3.21");
    cy.engine.stop_engine();

    // The call confirms, yet a blocker still stops it. Versions are named by release, so 11.3.21
    // appears as 11.3. The stopped engine adds just a warning.
    EXPECT_EQ(must(open_project(cy.collab, id, true)),
              stopped({"This project needs Live 12.1. You have Live 11.3."},
                      {"Tessolar could not check this computer's Packs and plugins."}));
    EXPECT_EQ(failure_of(open_my_set(cy.collab, id)), "Open this project on this computer first.");
}

TEST_F(Opening, AFailedDownloadLeavesNoFolderButAFailedLaunchKeepsTheProject) {
    // The damage ends after three transfers, so the second open gets the set whole. That one fails
    // at the launch, when the project is already in place.
    service.inject("GET /storage/*" + service.head(id).set.sha256 + "*", sandbox::fault::damage(), sandbox::times(3));
    EXPECT_EQ(failure_of(open_project(cy.collab, id, true)), "A file was damaged in transfer.");
    EXPECT_THAT(names_in(collab::projects_root(cy.places)), IsEmpty());

    cy.opener.refuses = true;
    EXPECT_THAT(failure_of(open_project(cy.collab, id, true)), testing::StartsWith("Could not open "));
    EXPECT_EQ(set_text(cy), first_song);
}

TEST_F(Opening, AProjectWhoseSetIsGoneIsDownloadedBesideItsOldFolder) {
    const auto old_folder = folder(bo);
    must(os::remove_file(bo.set_of(id)));

    must(open_project(bo.collab, id, true));

    // folder(bo) now finds the new copy, which is why the old path was taken before the set was
    // removed.
    EXPECT_EQ(folder(bo), old_folder.parent_path() / "Song (2)");
    EXPECT_EQ(set_text(bo), first_song);
    EXPECT_EQ(contents_of(old_folder / "Samples" / "kick.wav"), "boom");
}

TEST_F(Opening, AProjectWhoseStateCannotBeReadJustNowIsNotDownloadedAgain) {
    const auto listed = folder(bo);
    {
        // The file is unreadable just for this block. A download now would leave Bo with two
        // copies of one project, so a failed read must not pass for a missing or damaged state.
        const auto held = make_unreadable(collab::layout::state_file(listed));
        EXPECT_THAT(failure_of(open_project(bo.collab, id, true)), testing::StartsWith("Could not read "));
    }
    EXPECT_EQ(folder(bo), listed);
    EXPECT_FALSE(os::exists(listed.parent_path() / "Song (2)"));
}

TEST_F(Opening, TwoOpensAtOnceMakeOneCopy) {
    // The second open starts while the first waits for the service. Made to wait its turn, it gets a second.
    std::promise<void> second_done;
    // Declared after the promise that its thread uses, so the thread is joined before the promise
    // goes away.
    std::optional<std::jthread> second;
    service.inject("GET */status", sandbox::fault::before([&] {
                       second.emplace([&] {
                           std::ignore = open_project(cy.collab, id, true);
                           second_done.set_value();
                       });
                       // The wait has a limit because a second open that waits its turn cannot
                       // finish until the first one has its answer.
                       std::ignore = second_done.get_future().wait_for(1s);
                   }));
    std::ignore = open_project(cy.collab, id, true);
    second.reset();

    const auto root = collab::projects_root(cy.places);
    EXPECT_EQ(folder(cy), root / "Song");
    EXPECT_FALSE(os::exists(root / "Song (2)"));
    EXPECT_THAT(cy.opener.paths.all(), testing::Each(root / "Song" / "Song.als"));
}

TEST_F(Opening, AProjectWhoseStateIsDamagedOpensAgainBesideItAndTakesItsSetsAlong) {
    const auto old_folder = folder(bo);
    edit(bo, "melody", "Bo's tune");
    const auto own = set_text(bo);
    const auto state_file = collab::layout::state_file(old_folder);
    // Unlike a file that cannot be read for the moment, damaged content does not mend itself, so
    // the open goes ahead beside the old folder. Bo's set is not merged into the new copy but
    // comes along as a kept one.
    put_file(state_file, "{");
    EXPECT_THAT(failure_of(collab::get_changes(bo.collab, id)),
                testing::StartsWith(to_text(state_file) + " is damaged: "));

    must(open_project(bo.collab, id, true));
    EXPECT_EQ(folder(bo), old_folder.parent_path() / "Song (2)");
    const auto kept = collab::list_kept_copies(folder(bo), "");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].why, "save");
    EXPECT_EQ(contents_of(collab::layout::before_merge_file(folder(bo), kept[0].id, ".als")), own);
    EXPECT_FALSE(os::exists(state_file));
    EXPECT_EQ(get_changes(bo), (json::Object{{"upToDate", true}}));
}

TEST_F(Opening, AProjectWithoutAVersionCannotBeOpened) {
    EXPECT_EQ(failure_of(open_project(cy.collab, service.add_project(cy.email(), "Empty"), true)),
              "This project has no version yet.");
}

TEST_F(Opening, AnOldVersionOpensAsACopyOfItsOwnWhichIsMendedAndReused) {
    const auto first = service.head(id).id;
    publish(ada, "melody", "new melody");
    const auto copy = collab::read_only_root(cy.places) / "Song (v1)";

    EXPECT_EQ(failure_of(open_version(cy.collab, id, service.drafts(id).back().id)),
              "Only versions in main can be opened.");
    EXPECT_FALSE(os::exists(collab::read_only_root(cy.places)));

    EXPECT_EQ(must(open_version(cy.collab, id, first)), (json::Object{{"opened", true}}));
    EXPECT_EQ(cy.opener.paths.last(), copy / "Song.als");
    // The copy is not registered as Cy's project, so there is still none to load.
    EXPECT_FALSE(load_project(cy.collab, id));

    service.forget_requests();
    must(open_version(cy.collab, id, first));
    // An unchanged copy is reused without a transfer; changed files are put back to the version's
    // content below.
    EXPECT_THAT(service.requests("GET /storage/*"), IsEmpty());

    cy.save(copy / "Song.als", "scribbled");
    cy.save(copy / "Samples" / "kick.wav", "bang");
    must(open_version(cy.collab, id, first));
    EXPECT_EQ(contents_of(copy / "Song.als"), first_song);
    EXPECT_EQ(contents_of(copy / "Samples" / "kick.wav"), "boom");
}

TEST_F(Opening, AVersionOfAProjectWithALongNameDoesNotOverwriteTheListenersCopy) {
    id = service.add_project(ada.email(), std::string(90, 'n'));
    const auto first = service.add_version(id, {.set_bytes = "one"});
    service.add_version(id, {.set_bytes = "two"});
    join(cy, sandbox::Role::listener);

    must(open_version(cy.collab, id, first.id));

    EXPECT_EQ(set_text(cy), "two");
    // The version's folder name stays within 80 characters with its ending counted in: 75 + 5 for
    // " (v1)". Cutting after adding the ending would lose it and give the name of the listener's
    // folder.
    EXPECT_THAT(names_in(collab::read_only_root(cy.places)),
                ElementsAre(std::string(75, 'n') + " (v1)", std::string(80, 'n')));
}

TEST_F(Opening, AVersionGoesBesideAListenersCopyThatHasItsFolderName) {
    // This project is named just as the folder for version 1 of "Song" would be, so both want the
    // same place.
    const auto other = service.add_project(ada.email(), "Song (v1)");
    service.add_version(other, {.set_bytes = "other set", .files = {{"Samples/kick.wav", "other kick"}}});
    service.add_member(other, cy.email(), sandbox::Role::listener);
    must(open_project(cy.collab, other, true));
    const auto listeners_copy = cy.project(other).folder;
    const auto first = service.head(id).id;

    must(open_version(cy.collab, id, first));
    // The second call has to find "Song (v1) (2)" again instead of moving on to another folder.
    must(open_version(cy.collab, id, first));

    EXPECT_EQ(contents_of(cy.set_of(other)), "other set");
    EXPECT_EQ(contents_of(listeners_copy / "Samples" / "kick.wav"), "other kick");
    const auto copy = collab::read_only_root(cy.places) / "Song (v1) (2)";
    EXPECT_THAT(cy.opener.paths.all(), ElementsAre(cy.set_of(other), copy / "Song.als", copy / "Song.als"));
    EXPECT_EQ(contents_of(copy / "Song.als"), first_song);
}

}  // namespace
}  // namespace tessolar::test
