/*
 * Checks the replacement of a file whose former content is kept under another name. The fixture
 * prepares a replacement and the folder for the kept copy, but neither the target nor the copy, so
 * each test decides what exists beforehand. The result tells whether there was a file to keep.
 */
#include "os/replace.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;

class ReplaceKeeping : public testing::Test {
protected:
    TempFolder folder;
    Path target = folder / "Song.als";
    Path replacement = put_file(folder / "merge" / "merged.als", "merged");
    Path kept = folder / "kept" / "1.als";

    ReplaceKeeping() { must(os::create_folders(kept.parent_path())); }
};

TEST_F(ReplaceKeeping, KeepsExactlyWhatItReplaced) {
    put_file(target, "the user's last save");
    // An older copy under the same name gives way to the content replaced now.
    put_file(kept, "an earlier copy");

    EXPECT_EQ(must(os::replace_keeping(replacement, target, kept)), true);

    EXPECT_EQ(contents_of(target), "merged");
    EXPECT_EQ(contents_of(kept), "the user's last save");
    // The replacement is copied and stays where it was.
    EXPECT_EQ(contents_of(replacement), "merged");
    // The exact lists also show that no temporary file is left in either folder.
    EXPECT_THAT(names_in(kept.parent_path()), ElementsAre("1.als"));
    EXPECT_THAT(names_in(folder.path()), ElementsAre("Song.als", "kept", "merge"));
}

TEST_F(ReplaceKeeping, KeepsNothingWhereThereWasNoFile) {
    EXPECT_EQ(must(os::replace_keeping(replacement, target, kept)), false);

    EXPECT_EQ(contents_of(target), "merged");
    EXPECT_FALSE(os::exists(kept));
}

TEST_F(ReplaceKeeping, AFailureLeavesTheFileAsItWas) {
    put_file(target, "the user's last save");

    EXPECT_FALSE(os::replace_keeping(replacement, target, folder / "missing" / "1.als"));
    // The place for the copy is valid this time, so a copy made before the failure would show up
    // in the last check.
    EXPECT_FALSE(os::replace_keeping(folder / "none.als", target, kept));

    EXPECT_EQ(contents_of(target), "the user's last save");
    EXPECT_THAT(names_in(kept.parent_path()), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
