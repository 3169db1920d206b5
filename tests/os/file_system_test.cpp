/*
 * Exercises the file system functions on real files below a temporary folder that the fixture
 * creates anew for each test. The tests put files in place, make one or two calls and then look at
 * contents, names and times, so a call that reports success but leaves something behind is noticed
 * too. Much of the effort goes into what must not happen: lost content, followed links, names cut
 * short and failures mistaken for one another. must() is used where a call has to succeed,
 * failure_of() where the error itself is examined.
 */
#include "os/file_system.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/support/temp_folder.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr std::chrono::system_clock::time_point some_time(1'700'000'000'123'456'700ns);

class Files : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(Files, HoldAnyBytesUnderAnyName) {
    // The length is given because the literal holds a zero byte, at which a plain conversion would
    // stop after two bytes. A text mode on Windows would change the line end and could take \x1a
    // for the end of the file.
    const std::string bytes("\r\n\0\x1a\xff", 5);
    // Three pieces of 120 and two separators make 362 characters, beyond the classic Windows path
    // limit of 260, while each piece alone is a permitted name.
    const std::string long_piece(120, 'n');
    for (const auto& name : {std::string("Café 日本🎵.als"), long_piece + '/' + long_piece + '/' + long_piece}) {
        // Longer than the five bytes written next, so a write that did not shorten the file would
        // leave a visible tail.
        const auto file = put_file(folder / name, "something longer that goes");
        must(os::write_file(file, bytes));
        EXPECT_EQ(contents_of(file), bytes);
        EXPECT_THAT(names_in(file.parent_path()), ElementsAre(to_text(file.filename())));
    }
}

TEST_F(Files, FailuresTellMissingFromTakenFromTheRest) {
    const auto file = put_file(folder / "file", "x");
    // The last path goes through a file as if it were a folder. Linux has an error code of its own
    // for that, and it must count as missing too.
    for (const auto& missing : {folder / "none", folder / "none/below", folder / "file/below"}) {
        EXPECT_TRUE(failure_of(os::read_file(missing)).missing()) << missing;
        EXPECT_TRUE(failure_of(os::file_info(missing)).missing()) << missing;
        EXPECT_TRUE(failure_of(os::list_folder(missing)).missing()) << missing;
        EXPECT_TRUE(failure_of(os::remove_file(missing)).missing()) << missing;
        // Removing a tree that is not there is a success, unlike removing a single file.
        EXPECT_TRUE(os::remove_tree(missing)) << missing;
    }
    EXPECT_EQ(failure_of(os::create_folder(folder.path())).kind, os::Error::Kind::exists);
    EXPECT_FALSE(os::create_folders(file / "below"));

    // A folder exists but cannot be read as a file, so this failure must not look like a missing
    // one. Its text has to be one line without a trailing space, ready to be put into a longer
    // message.
    const auto refusal = failure_of(os::read_file(folder.path()));
    EXPECT_FALSE(refusal.missing());
    EXPECT_THAT(refusal.text, testing::Not(testing::AnyOf("", testing::HasSubstr("\n"), testing::EndsWith(" "))));
}

TEST_F(Files, AWalkThroughAFolderSeesEachEntryOnceAndGoesNoDeeper) {
    for (const auto* name : {"set/Live.als", "set/Samples/kick.wav", "set/Samples/snare.wav", "set/notes"}) {
        put_file(folder / name, "");
    }
    std::vector<std::string> seen;
    must(os::for_each_in_folder(folder / "set", [&](const os::FolderEntry& entry) {
        EXPECT_EQ(entry.path, folder / "set" / entry.name);
        seen.push_back(entry.kind == os::FileKind::folder ? entry.name + "/" : entry.name);
    }));
    EXPECT_THAT(seen, testing::UnorderedElementsAre("Live.als", "Samples/", "notes"));

    EXPECT_TRUE(failure_of(os::for_each_in_folder(folder / "none", [](const auto&) { ADD_FAILURE(); })).missing());
}

TEST_F(Files, ANameIsNeverCutAtAZero) {
    const auto file = put_file(folder / "set.als", "work");
    // Cut at the zero, this name would be that of set.als itself, and the two calls below would
    // overwrite and delete the user's work.
    const auto longer = os::with_suffix(file, std::string_view("\0.wav", 5));

    EXPECT_FALSE(os::write_file(longer, "other"));
    EXPECT_FALSE(os::remove_file(longer));
    EXPECT_EQ(contents_of(file), "work");
}

TEST_F(Files, TimesKeepTheirFractionOfASecond) {
    const auto file = put_file(folder / "set.als", "12345");
    must(os::set_modified(file, some_time));

    const auto info = must(os::file_info(file));

    EXPECT_EQ(info.size, 5);
    EXPECT_EQ(info.modified_ns(), 1'700'000'000'123'456'700);
    // Milliseconds are cut, not rounded: the remaining 456'700 ns are dropped.
    EXPECT_EQ(info.modified_ms(), 1'700'000'000'123);
    // A hundred years earlier lies before 1970, where the count would be negative; it is held at
    // 0.
    EXPECT_EQ(os::FileInfo{.modified = some_time - 100 * 365 * 24h}.modified_ms(), 0);
}

TEST_F(Files, ACopyReplacesKeepsTheTimeAndIsWritable) {
    const auto bytes = std::string(3 << 20, 'a') + "end";
    const auto source = put_file(folder / "source", bytes);
    // Longer than the source, so bytes left over from the old target would show.
    const auto target = put_file(folder / "target", bytes + " and more");
    must(os::set_modified(source, some_time));
    must(os::set_read_only(source));
    // Windows refuses to overwrite a hidden file in the ordinary way, so the copy has to cope with
    // the mark on its target.
    must(os::set_hidden(target));

    must(os::copy_file(source, target));

    // Compared inside EXPECT_TRUE, so a mismatch does not print three megabytes twice.
    EXPECT_TRUE(contents_of(target) == bytes);
    EXPECT_EQ(must(os::file_info(target)).modified, some_time);
    EXPECT_TRUE(must(os::file_info(source)).read_only);
    EXPECT_FALSE(must(os::file_info(target)).read_only);
}

TEST_F(Files, ACopyOntoItselfLosesNothing) {
    const auto file = put_file(folder / "a/set.als", "work");

    // Another spelling of the same file, which a comparison of the path texts would miss. Opening
    // the target for writing first would empty the source.
    EXPECT_FALSE(os::copy_file(file, folder / "a/../a/set.als"));
    EXPECT_EQ(contents_of(file), "work");
}

TEST_F(Files, AFolderIsNeverRenamedOverAFileOrAFullFolder) {
    const auto file = put_file(folder / "full/set.als", "work");
    must(os::create_folder(folder / "new"));

    EXPECT_FALSE(os::rename_path(folder / "new", file));
    EXPECT_FALSE(os::rename_path(folder / "new", folder / "full"));
    must(os::rename_path(folder / "full", folder / "moved"));
    EXPECT_EQ(contents_of(folder / "moved/set.als"), "work");
}

TEST_F(Files, ARenameReplacesAReadOnlyOrHiddenFile) {
    for (const auto* mark : {"read-only", "hidden"}) {
        const auto target = put_file(folder / "Samples/kick.wav", "old");
        must(std::string_view(mark) == "hidden" ? os::set_hidden(target) : os::set_read_only(target));

        must(os::rename_path(put_file(folder / "kick.wav.part", "new"), target));

        EXPECT_EQ(contents_of(target), "new") << mark;
        // The part file is gone from the top folder, so it was moved and not copied.
        EXPECT_THAT(names_in(folder.path()), ElementsAre("Samples")) << mark;
        must(os::remove_file(target));
    }
}

TEST_F(Files, ATreeGoesWithItsReadOnlyFilesAndFolders) {
    must(os::set_read_only(put_file(folder / "project/Samples/kick.wav", "")));
    must(os::set_read_only(folder / "project"));
    put_file(folder / "project/still writable", "");

    must(os::remove_tree(folder / "project"));

    EXPECT_THAT(names_in(folder.path()), ElementsAre());
}

TEST_F(Files, ARemovalThatIsToldToStopLeavesTheRestUntilTheNext) {
    for (const auto* name : {"tree/a/1", "tree/a/2", "tree/b", "tree/c"}) put_file(folder / name, "");
    int asked = 0;

    // Says yes twice and no to the third question. By then a/1 is gone while a/2, b and c remain,
    // and the result is false because the tree is not finished.
    EXPECT_FALSE(must(os::remove_tree_while(folder / "tree", [&] { return ++asked <= 2; })));
    EXPECT_EQ(asked, 3) << "once stopped inside a folder, it asks nothing more";
    EXPECT_THAT(names_in(folder / "tree"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(names_in(folder / "tree/a"), ElementsAre("2"));

    // A later call simply goes on with what is left and reports true once the tree itself is gone.
    EXPECT_TRUE(must(os::remove_tree_while(folder / "tree", [] { return true; })));
    EXPECT_THAT(names_in(folder.path()), ElementsAre());
}

TEST_F(Files, LinksAreToldApartAndNeverFollowedWhenRemoving) {
    const auto outside = put_file(folder / "outside/set.als", "work");
    const auto link = folder / "tree/link";
    must(os::create_folder(folder / "tree"));
    const auto linked = os::create_folder_link(link, outside.parent_path());
    // Skipping is for Windows alone; elsewhere a link that could not be made lets the checks below
    // fail.
    if (!linked && os::on_windows) GTEST_SKIP() << "Wine 8 has no junctions: " << linked.error().text;

    // is_folder looks through the link to its target, is_plain_folder looks at the link itself.
    EXPECT_TRUE(os::is_folder(link));
    EXPECT_FALSE(os::is_plain_folder(link));
    EXPECT_EQ(must(os::list_folder(folder / "tree")).at(0).kind, os::FileKind::link);
    EXPECT_EQ(must(os::real_path(link / "set.als")), outside);

    // Joining an empty name adds a trailing separator, which makes many system calls follow the
    // link. The removal must still take the link alone; the next line can create it again because
    // the name is free and its folder still stands.
    must(os::remove_tree(link / ""));
    must(os::create_folder_link(link, outside.parent_path()));
    must(os::remove_tree(folder / "tree"));
    EXPECT_THAT(names_in(folder.path()), ElementsAre("outside"));
    EXPECT_EQ(contents_of(outside), "work");
}

TEST_F(Files, ATemporaryGoesUnlessKeptAndAFileGuardSparesAFolder) {
    {
        const auto file = os::Temporary::file(put_file(folder / "gone.part", ""));
        const auto tree = os::Temporary::folder(put_file(folder / "gone/inside", "").parent_path());
        // A file guard that was handed a folder must leave it and its content alone.
        const auto mistaken = os::Temporary::file(put_file(folder / "spared/inside", "").parent_path());
        auto first_owner = os::Temporary::file(put_file(folder / "kept", ""));
        // The move hands over the duty to delete. If first_owner still had it, "kept" would go at
        // the end of the block in spite of keep().
        auto second_owner = std::move(first_owner);
        second_owner.keep();
    }
    EXPECT_THAT(names_in(folder.path()), ElementsAre("kept", "spared"));
}

}  // namespace
}  // namespace tessolar::test
