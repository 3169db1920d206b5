/*
 * Sets up project folders on disk and checks how the list of this computer's projects is read,
 * changed and repaired. The first tests need no more than a temporary folder and places that point
 * into it; the later ones use a shared song whose project is already listed. The list says where a
 * project should be, and the state inside the folder decides whether it really is there. A damaged
 * list is rebuilt from those states, but one that cannot be read is an error and is never written
 * over.
 */
#include "collab/project/folders.h"

#include <gmock/gmock.h>

#include "collab/project/list.h"
#include "collab/support/shared_song.h"
#include "os/environment.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace collab;
using testing::ElementsAre;
using testing::StartsWith;

struct ProjectFolder : testing::Test {
    void install_live(std::string_view name) {
        // The icon holds the name of its Live, so the copy in the project folder tells which one
        // was chosen.
        put_file(home / formatted("ProgramData/Ableton/{}/Resources/Misc/AProject.ico", name), name);
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the two below build their paths from it.
    TempFolder home;
    os::Places places{.program_data = home / "ProgramData"};
    Path folder = home / "Music/Sång";
};

TEST_F(ProjectFolder, WorksWithoutLiveInstalled) {
    must(make_project_dirs(places, folder));

    EXPECT_THAT(names_in(folder), ElementsAre(".tessolar", "Ableton Project Info"));
    EXPECT_THAT(names_in(folder / ".tessolar"), ElementsAre("before-merge", "drafts", "merge"));
    EXPECT_TRUE(must(os::file_info(folder / ".tessolar")).hidden);
}

TEST_F(ProjectFolder, GetsTheIconOfTheNewestLive) {
    // Versions are compared as numbers; as text, 9 would come after 12. The long number is too big
    // for 32 bits and "Beta" is no number, so neither may win. Of the two with 12, Suite goes
    // before Intro.
    for (const auto* name : {"Live 9 Suite", "Live 12 Intro", "Live 12 Suite", "Live 99999999999", "Live Beta"}) {
        install_live(name);
    }
    // A newer Live whose folder holds no icon must be passed over and not end the search.
    must(os::create_folders(home / "ProgramData/Ableton/Live 13 Trial"));
    must(make_project_dirs(places, folder));

    EXPECT_EQ(contents_of(folder / "Ableton Project Info" / "AProject.ico"), "Live 12 Suite");
    EXPECT_EQ(contents_of(folder / "Desktop.ini").size(), 106U);
    // The name has no leading dot, so it is hidden on Windows alone, through the file's attribute.
    EXPECT_EQ(must(os::file_info(folder / "Desktop.ini")).hidden, os::on_windows);
}

TEST_F(ProjectFolder, KeepsTheUsersOwnFolderSettings) {
    install_live("Live 12 Suite");
    put_file(folder / "Desktop.ini", "mine");
    must(ensure_project_info(places, folder));

    EXPECT_EQ(contents_of(folder / "Desktop.ini"), "mine");
    // A file that was there before gets neither new contents nor the hidden attribute.
    EXPECT_FALSE(must(os::file_info(folder / "Desktop.ini")).hidden);
}

TEST_F(ProjectFolder, SaysWhatItCouldNotCreate) {
    // A plain file stands where the project folder belongs, so nothing can be created below it.
    put_file(folder, "a file");
    EXPECT_THAT(failure_of(make_project_dirs(places, folder)),
                StartsWith(formatted("Could not create {}: ", folder / ".tessolar")));
}

using ProjectList = SharedSong;

TEST_F(ProjectList, AProjectThatIsAddedAgainMovesToTheEnd) {
    const auto other = add_project("Other");
    const auto other_folder = ada.place_project(other);
    const auto new_folder = ada.place_project(id);

    EXPECT_THAT(read_projects(ada.collab), ElementsAre(Entry{other, other_folder}, Entry{id, new_folder}));
    // The first folder is still on disk, so the second place gets the number 2. The list then
    // names the new folder alone.
    EXPECT_EQ(new_folder, ada.home / "Music/Tessolar/Projects/Song (2)");
}

TEST_F(ProjectList, ADamagedListIsSetAsideAndMadeAgainFromTheProjectsOwnStates) {
    const auto other = add_project("Other");
    const auto other_folder = ada.place_project(other);
    const auto list = put_file(projects_list_path(ada.places), "[{");

    // The order is left open, since the states in the folders do not tell in which order the
    // projects were added.
    EXPECT_THAT(read_projects(ada.collab),
                testing::UnorderedElementsAre(Entry{id, folder}, Entry{other, other_folder}));
    const auto names = names_in(list.parent_path());
    const auto aside =
        std::ranges::find_if(names, [](const auto& name) { return name.starts_with("projects.damaged-"); });
    ASSERT_NE(aside, names.end());
    EXPECT_EQ(contents_of(list.parent_path() / *aside), "[{");
    must(add_project_entry(ada.collab, {"p", folder}));
    // Two rebuilt entries and the new one. "p" shares its folder with the song and is still an
    // entry of its own, so entries are told apart by their id.
    EXPECT_EQ(read_projects(ada.collab).size(), 3U);
}

TEST_F(ProjectList, IsNeverReplacedUnread) {
    const auto list = projects_list_path(ada.places);
    must(os::remove_file(list));
    must(os::create_folder(list));
    // Taking the unreadable list for empty would write a list with this one entry and lose the
    // others.
    EXPECT_THAT(failure_of(add_project_entry(ada.collab, {"p", folder})), StartsWith("Could not read "));
    EXPECT_THAT(failure_of(require_project(ada.collab, id)), StartsWith("Could not read "));
}

TEST_F(ProjectList, LosesNoEntryToAnotherThread) {
    std::atomic<int> next = 0;
    run_parallel(8, [&] { must(add_project_entry(ada.collab, {std::to_string(next++), folder})); });
    // The song and the eight new entries. If two threads read the same list and both wrote it
    // back, one entry would be missing.
    EXPECT_EQ(read_projects(ada.collab).size(), 9U);
}

TEST_F(ProjectList, AProjectIsHereOnlyWithItsOwnStateAndWritableOnlyForAMember) {
    // Writes a changed state, notes how the project is refused and puts the old state back, so no
    // case affects the next.
    const auto with_state = [&](void (*change)(State&)) {
        const auto before = must(read_state(folder));
        auto changed = before;
        change(changed);
        must(write_state(folder, changed));
        auto refusal = failure_of(load_writable_project(ada.collab, id));
        must(write_state(folder, before));
        return refusal;
    };
    constexpr auto not_here = "Open this project on this computer first.";
    constexpr auto read_only = "This is a read-only copy. Listeners cannot change the project.";

    // The folder is listed and has a state, but the state belongs to another project, so it counts
    // as not being here.
    EXPECT_EQ(with_state([](State& state) { state.project_id = "another"; }), not_here);
    EXPECT_EQ(with_state([](State& state) { state.read_only = true; }), read_only);
    EXPECT_EQ(with_state([](State& state) { state.role = "listener"; }), read_only);
    EXPECT_EQ(failure_of(load_writable_project(ada.collab, "unlisted")), not_here);
    EXPECT_EQ(must(load_writable_project(ada.collab, id)).folder, folder);

    // The entry stays in the list; the missing folder alone makes the project one that is not
    // here.
    must(os::remove_tree(folder));
    EXPECT_EQ(failure_of(load_writable_project(ada.collab, id)), not_here);
}

using OpenSet = SharedSong;

TEST_F(OpenSet, MakesItsFolderALiveProjectFirst) {
    const auto loose = put_file(ada.home / "Loose/Idea.als", song());
    // The set belongs to no project, so no id is given, and its folder still has to be made a Live
    // project.
    must(open_set_in_live(ada.collab, std::nullopt, loose));

    EXPECT_TRUE(os::is_folder(ada.home / "Loose/Ableton Project Info"));
    EXPECT_THAT(ada.opener.paths.all(), ElementsAre(loose));
}

}  // namespace
}  // namespace tessolar::test
