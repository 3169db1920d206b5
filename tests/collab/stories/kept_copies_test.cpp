/*
 * Checks the copies of a set that are kept in the project folder, from being listed to being
 * opened again as a new set beside the current one. A copy is found by the time stamp in its file
 * name, which also serves as its id. The tests make copies through a merge, through keep_copy, or
 * by writing files under such names, and then list and open them.
 */
#include "collab/kept/browse.h"
#include "collab/kept/copies.h"
#include "collab/project/layout.h"
#include "collab/support/band.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

struct KeptCopies : Band {
    Path kept_file(std::string_view stamp, std::string_view ending) {
        return collab::layout::before_merge_file(folder(bo), stamp, ending);
    }

    const std::string stamp = "20240501T093005.120Z";
};

TEST_F(KeptCopies, TheSetFromBeforeAMergeIsListedAndOpensAsANewSet) {
    work_in_place(bo);
    edit(bo, "root notes", "walking");
    const auto own = set_text(bo);
    publish(ada, "melody", "hook");
    get_changes(bo);
    const auto merged = set_text(bo);

    const auto copies = kept_list(bo.collab, id)["copies"].elements();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies[0]["why"], "merge");

    const std::string name = "Song (copy from 2025-06-01 12.00).als";
    EXPECT_EQ(must(kept_open(bo.collab, id, copies[0]["id"].text())),
              (json::Object{{"opened", true}, {"setName", name}}));
    EXPECT_EQ(bo.opener.paths.last(), folder(bo) / name);
    // The new set holds Bo's text from before the merge, and his current set stays merged.
    EXPECT_EQ(contents_of(folder(bo) / name), own);
    EXPECT_EQ(set_text(bo), merged);
}

TEST_F(KeptCopies, TheNewestThirtyAreListedAndNothingThatIsNoCopy) {
    // Of these four entries only the first is a copy. The others are the base that belongs to it,
    // a stamp with a letter among its digits, and a folder.
    put_file(kept_file(stamp, ".als"), "old");
    put_file(kept_file(stamp, ".base.als"), "base");
    put_file(kept_file("20240501T09300x.120Z", ".als"), "no stamp");
    must(os::create_folder(kept_file("20240501T093006.120Z", ".als")));
    // The 3 bytes are "old". The reason is empty because the file was put there without one.
    const json::Value entry = json::Object{
        {"bytes", 3}, {"id", stamp}, {"setName", "Song.als"}, {"when", "2024-05-01T09:30:05.120Z"}, {"why", ""}};
    EXPECT_EQ(kept_list(bo.collab, id), (json::Object{{"copies", json::Array{entry}}, {"more", 0}}));

    std::optional<std::string> newest;
    // With the old file this makes 31 copies, so 30 are listed and "more" is 1. Removing the
    // newest brings the old one back, as the last of the 30.
    for (int n = 0; n < 30; ++n) newest = must(keep_copy(bo.collab, folder(bo), bo.set_of(id), "version"));
    const auto listed = kept_list(bo.collab, id);
    EXPECT_EQ(listed["copies"].elements().size(), 30U);
    EXPECT_EQ(listed["copies"][0]["id"], newest);
    EXPECT_EQ(listed["more"], 1);

    collab::remove_kept_copy(folder(bo), *newest);
    EXPECT_EQ(kept_list(bo.collab, id)["copies"][29], entry);
}

TEST_F(KeptCopies, LabelAndCounterSurviveAnySetName) {
    put_file(kept_file(stamp, ".als"), "old");
    const auto open_as = [&](std::string_view set_name) {
        return to_text(must(collab::open_kept_copy(folder(bo), stamp, set_name)).filename());
    };
    const std::string long_name(80, 'n');

    // The name is cut so that 80 characters come before ".als": 51 and a label of 29. The second
    // opening finds that name taken, and its label of 31 leaves 49.
    EXPECT_EQ(open_as(long_name), std::string(51, 'n') + " (copy from 2024-05-01 09.30).als");
    EXPECT_EQ(open_as(long_name), std::string(49, 'n') + " (copy from 2024-05-01 09.30 2).als");
    EXPECT_EQ(open_as(".als"), "Set (copy from 2024-05-01 09.30).als");
    // Slashes become hyphens, so the name cannot lead out of the project folder.
    EXPECT_EQ(open_as("a/../../b.als"), "a-..-..-b (copy from 2024-05-01 09.30).als");
}

TEST_F(KeptCopies, OpeningSaysWhatIsWrong) {
    EXPECT_EQ(failure_of(kept_open(bo.collab, "elsewhere", "latest")), "This project is not on this computer.");
    // Refused for its form, with another message than a proper stamp that has no file.
    EXPECT_EQ(failure_of(kept_open(bo.collab, id, "../base")), "That copy is not valid.");
    EXPECT_EQ(failure_of(kept_open(bo.collab, id, stamp)), "That copy is no longer on this computer.");

    put_file(kept_file(stamp, ".als"), "old");
    bo.opener.refuses = true;
    const auto answer = must(kept_open(bo.collab, id, stamp));
    // The copy has been written although it could not be opened, and the answer names it so that
    // the user can find it.
    EXPECT_EQ(answer["opened"], false);
    EXPECT_EQ(contents_of(folder(bo) / answer["setName"].text()), "old");
}

}  // namespace
}  // namespace tessolar::test
