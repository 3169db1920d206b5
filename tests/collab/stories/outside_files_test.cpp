#include <filesystem>
#include <string>

#include "base/sha256.h"
#include "collab/open/open.h"
#include "collab/project/names.h"
#include "collab/support/band.h"

namespace tessolar::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view secret = "Bo's bank PIN is 0451";
constexpr std::string_view snare = "snap";

/// Ada plays a hostile member: her set names a file of the same place under every member's home folder.
struct OutsideFiles : Band {
    OutsideFiles() {
        bo.save(bo.home.path() / "Documents" / "secret-notes.txt", secret);
        for (auto* computer : {&ada, &bo}) {
            const auto notes = computer->home.path() / "Documents" / "secret-notes.txt";
            EXPECT_EQ(notes.lexically_relative(folder(*computer)), to_path(reference));
        }
    }

    /// Ada shares a version that names the file, as her own set would name a sample beside the project.
    void publish_reference() {
        publish(ada, "  clip root notes\n", formatted("  file {}\n  clip root notes\n", reference));
    }

    /// Whatever Bo's computer has sent, the file is not among it, nor has his copy taken it in.
    void expect_secret_kept(Computer& computer) {
        EXPECT_EQ(service.content(sha256_hex(secret)), std::nullopt);
        EXPECT_THAT(contents_of(computer.set_of(id)), Not(HasSubstr("Documents")));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder(computer))) {
            if (entry.is_regular_file()) {
                EXPECT_NE(contents_of(entry.path()), secret) << entry.path();
            }
        }
        const auto told = computer.errors("outside_file");
        ASSERT_EQ(told.size(), 1U);
        EXPECT_THAT(told[0]["message"].text(), HasSubstr("secret-notes.txt stays missing"));
    }

    /// Bo adds a sample of his own from elsewhere on his computer, and shares.
    void add_own_sample() {
        const auto file = bo.home.path() / "Downloads" / "snare.wav";
        bo.save(file, snare);
        edit(bo, "  clip four on the floor\n", formatted("  clip four on the floor\n  file {}\n", to_text(file)));
        share(bo);
    }

    const std::string reference = "../../../../Documents/secret-notes.txt";
};

TEST_F(OutsideFiles, AMergeTakesNoFileFromOutsideOnAnotherMembersWord) {
    publish_reference();
    edit(bo, "melody", "Bo's tune");

    const auto merged = get_changes(bo);
    EXPECT_EQ(merged["number"], 2);
    EXPECT_THAT(service.drafts(id), Not(IsEmpty()));
    expect_secret_kept(bo);

    // Live saves the merged set again, and the next share still leaves the file where it is.
    edit(bo, "Bo's tune", "Bo's second tune");
    EXPECT_TRUE(share(bo).contains("versionId"));
    expect_secret_kept(bo);
}

TEST_F(OutsideFiles, AMergeInPlaceThatLeavesTheFileOutIsNoSaveOfLive) {
    work_in_place(bo);
    publish_reference();
    edit(bo, "melody", "Bo's tune");

    const auto merged = get_changes(bo);
    EXPECT_EQ(merged["number"], 2);
    EXPECT_EQ(merged["setName"], "Song.als");
    expect_secret_kept(bo);
}

TEST_F(OutsideFiles, ASampleThatTheUserAddsFromOutsideIsStillShared) {
    publish_reference();
    get_changes(bo);

    add_own_sample();

    EXPECT_EQ(service.content(sha256_hex(snare)), snare);
    EXPECT_THAT(head_text(), HasSubstr("file Samples/Imported/snare.wav"));
    expect_secret_kept(bo);
}

TEST_F(OutsideFiles, ACopyOpenedFromTheServiceTakesNoFileFromOutside) {
    publish_reference();
    Computer cy{world, "Cy"};
    cy.save(cy.home.path() / "Documents" / "secret-notes.txt", secret);

    join(cy);
    EXPECT_THAT(contents_of(cy.set_of(id)), Not(HasSubstr("Documents")));
    edit(cy, "melody", "Cy's tune");
    EXPECT_TRUE(share(cy).contains("versionId"));
    expect_secret_kept(cy);
}

TEST_F(OutsideFiles, AVersionOpenedAsACopyNamesNoFileFromOutside) {
    publish_reference();

    must(collab::open_version(bo.collab, id, service.head(id).id));
    const auto copy = bo.opener.paths.last().value();
    EXPECT_THAT(contents_of(copy), Not(HasSubstr("Documents")));
    EXPECT_THAT(bo.errors("outside_file"), testing::SizeIs(1));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.parent_path())) {
        if (entry.is_regular_file()) {
            EXPECT_NE(contents_of(entry.path()), secret) << entry.path();
        }
    }
}

}  // namespace
}  // namespace tessolar::test
