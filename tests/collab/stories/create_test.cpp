/*
 * Follows the making of a shared project out of a set that lies elsewhere on the computer. Each
 * test calls create on the same small set with one sample, then compares the answer, the new
 * project folder, the service and the original folder. The tests cover the whole result, the names
 * of folders, the refusals, the question about missing files, and the clearing up after a failure
 * at each of three requests.
 */
#include "collab/open/create.h"

#include "base/sha256.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/record_file.h"
#include "collab/support/band.h"
#include "collab/transfer/hash_cache.h"
#include "os/file_mark.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Creating : testing::Test {
    Creating() {
        ada.save(desk / "Samples" / "kick.wav", "boom");
        ada.save(set, first_song);
    }

    // Without confirm, a set with missing files is not shared, and the answer lists those files
    // instead.
    Result<json::Value> create(std::string_view name, bool confirm = false) {
        return create_project(ada.collab, set, name, confirm);
    }

    // The order of the members matters: ada is built from world, and the paths below from ada. The
    // constructor's body runs after all of them, so it can save into desk.
    World world;
    Computer ada{world, "Ada"};
    Path desk = ada.home.path() / "Desk";
    // The ending is in capitals to show that it is accepted in either case. The project's own set
    // ends in ".als".
    Path set = desk / "Idea.ALS";
    Path root = collab::projects_root(ada.places);
};

TEST_F(Creating, SharesACopyOfTheSetAndOpensIt) {
    // The spaces around the name are dropped. The colon stays in the project's name but becomes a
    // hyphen in the names of the folder and the set.
    const auto answer = must(create("  Nuit: été "));

    const auto id = answer["projectId"].text();
    const auto folder = root / to_path("Nuit- été");
    EXPECT_EQ(answer["folder"], to_text(folder));
    EXPECT_EQ(answer["message"],
              "Your project now lives in Music › Tessolar › Projects › Nuit- été. Work in this copy.");
    EXPECT_EQ(answer["missing"], json::Array());

    const auto head = world.service.head(id);
    EXPECT_EQ(world.service.project(id).name, "Nuit: été");
    EXPECT_EQ(head.note, "First version");
    EXPECT_EQ(head.set.path, "Nuit- été.als");
    EXPECT_EQ(world.service.set_bytes(head), first_song);
    ASSERT_EQ(head.files.size(), 1U);
    EXPECT_EQ(world.service.content(head.files[0].sha256), "boom");

    EXPECT_EQ(ada.project(id).state, (collab::State{.project_id = id,
                                                    .project_name = "Nuit: été",
                                                    .role = "owner",
                                                    .set_name = "Nuit- été.als",
                                                    .base_version_id = head.id,
                                                    .base_number = 1}));
    EXPECT_EQ(contents_of(ada.set_of(id)), first_song);
    EXPECT_EQ(contents_of(collab::layout::base_set(folder)), first_song);
    EXPECT_EQ(contents_of(folder / "Samples" / "kick.wav"), "boom");
    EXPECT_THAT(ada.opener.paths.all(), ElementsAre(ada.set_of(id)));
    EXPECT_THAT(ada.progress_steps(), ElementsAre("upload"));
    // The original folder gains and loses nothing.
    EXPECT_THAT(names_in(desk), ElementsAre("Idea.ALS", "Samples"));
}

TEST_F(Creating, WhatWentUpHashedIsKnownWithoutBeingReadAgain) {
    const auto id = must(create("Song"))["projectId"].text();

    const auto folder = ada.project(id).folder;
    // Reads the stored file directly, so the entry must have been written while the project was
    // made, not by a later lookup.
    const auto cache = must(collab::read_record<collab::KnownMap>(collab::layout::hash_cache_file(folder)));
    const auto kick = cache.find(path_key(folder / "Samples" / "kick.wav"));
    ASSERT_NE(kick, cache.end());
    EXPECT_EQ(kick->second.sha256, sha256_hex("boom"));
    EXPECT_EQ(kick->second.modified_ns, os::file_mark(folder / "Samples" / "kick.wav")->modified_ns);
}

TEST_F(Creating, ASecondProjectOfOneNameGetsItsOwnFolder) {
    must(create("Song"));
    const auto second = must(create("Song"))["projectId"].text();
    // The number goes on the folder alone; the set inside keeps the plain name.
    EXPECT_EQ(ada.set_of(second), root / "Song (2)" / "Song.als");
}

TEST_F(Creating, RefusesBadSetsAndNamesBeforeMakingAnything) {
    ada.save(desk / "Folder.als" / "inside", "");
    // In turn: a path that is not absolute, a file with another ending, a folder named like a set,
    // and a set that does not exist.
    for (const auto& path : {Path("Idea.ALS"), desk / "Samples" / "kick.wav", desk / "Folder.als", desk / "No.als"}) {
        EXPECT_EQ(failure_of(create_project(ada.collab, path, "Song", true)),
                  "Choose an Ableton Live set (.als) on this computer.");
    }
    // This is 120 characters but 121 bytes in UTF-8, so its acceptance below shows that characters
    // are counted. One more "a" makes 121 and is refused.
    const auto longest = "é" + std::string(119, 'a');
    for (const auto& name : {std::string(" \t"), longest + "a"}) {
        EXPECT_EQ(failure_of(create(name)), "Give the project a name of up to 120 characters.");
    }
    // Stands before the successful call, which makes this folder.
    EXPECT_FALSE(os::exists(root));
    EXPECT_TRUE(create(longest));
}

TEST_F(Creating, AsksBeforeSharingASetWithMissingFiles) {
    must(os::remove_file(desk / "Samples" / "kick.wav"));
    const json::Value missing = json::Array{json::Object{{"path", "Samples/kick.wav"}, {"used_by", "Drums"}}};

    // A null projectId marks the answer as a question. Nothing has been made or sent at this
    // point.
    EXPECT_EQ(must(create("Song")), (json::Object{{"missing", missing}, {"projectId", nullptr}}));
    EXPECT_THAT(names_in(root), IsEmpty());
    EXPECT_THAT(world.service.requests(), IsEmpty());

    EXPECT_EQ(must(create("Song", true))["missing"], missing);
    EXPECT_EQ(world.service.projects().size(), 1U);
}

TEST_F(Creating, AFailureLeavesNoHalfProjectHereOrOnTheService) {
    // Each round refuses a later step than the one before. By the second and third, the project
    // already exists on the service and has to be taken away again, along with the local folder.
    for (const auto* request : {"POST /api/collab/projects", "POST */blobs/check", "POST */versions"}) {
        SCOPED_TRACE(request);
        world.service.inject(request, sandbox::fault::refuse(403, "full", "Your storage is full."));
        EXPECT_EQ(failure_of(create("Song")), "Your storage is full.");
        EXPECT_THAT(world.service.projects(), IsEmpty());
        EXPECT_THAT(names_in(root), IsEmpty());
    }
    EXPECT_EQ(contents_of(set), first_song);
}

}  // namespace
}  // namespace tessolar::test
