/*
 * Checks the rules that turn a project's name into a file name and those that decide which listed
 * paths may be written. The naming functions repair: they replace, trim and shorten until Windows
 * takes the name. The joining of paths repairs nothing and refuses instead, because a changed path
 * would no longer be the one the project lists. The names are also written as real files, so the
 * file system itself confirms that they stay apart.
 */
#include "collab/project/names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/support/results.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using namespace collab;

// Counts pieces and not bytes: 80 times "é" is 160 bytes in UTF-8, so the tables show that the
// limit for names is in characters.
std::string repeated(std::string_view piece, int count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
}

TEST(FolderName, IsAsCloseToTheNameAsWindowsAllows) {
    // The limit is 80 characters. 78 letters and " .b" make 81; the cut leaves a space and a dot
    // at the end, and trimming them gives 78. A device name gets its dash before the first dot,
    // and the cut must count it: "CON." with 76 letters is 80 long, so one letter goes.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"A/B: \"C\"?.", "A-B- -C--"},
        {"<a|b*>\\\t\u0085é", "-a-b-----é"},
        {"..\\..\\x", "-..-x"},
        {"\u00a0. Song .\u2003", "Song"},
        {" . . ", "Project"},
        {repeated("é", 100), repeated("é", 80)},
        {repeated("a", 78) + " .b", repeated("a", 78)},
        {"con", "con-"},
        {"con.als", "con-.als"},
        {"Lpt1.mix", "Lpt1-.mix"},
        {"NUL .wav", "NUL- .wav"},
        {"LPT9.txt-", "LPT9-.txt-"},
        {"COM¹", "COM¹-"},
        {"CONIN$", "CONIN$-"},
        {"Prn.x.y-", "Prn-.x.y-"},
        {"CON." + repeated("a", 76), "CON-." + repeated("a", 75)},
        {"Song\xFF.", "Song\uFFFD"},
        {"COM10", "COM10"},
        {"Console", "Console"},
    };
    const TempFolder folder;
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder_name_for(name), expected);
        EXPECT_TRUE(safe_join(folder.path(), expected));
        put_file(folder.path() / to_path(expected), expected);
    }

    // Windows keeps every one of them as a file of its own: none is a device, and no two are one file.
    std::vector<std::string> made;
    for (const auto& [name, expected] : cases) made.push_back(expected);
    std::ranges::sort(made);
    made.erase(std::ranges::unique(made).begin(), made.end());
    EXPECT_EQ(names_in(folder.path()), made);
    // Each file was written with its own name as contents, so two names that meant one file would
    // show up here as a wrong text.
    for (const auto& name : made) EXPECT_EQ(contents_of(folder.path() / to_path(name)), name);
}

TEST(SetFileName, HasOneEndingAndFallsBackWhenEmpty) {
    EXPECT_EQ(set_path_in("Song.ALS", "Other"), "Song.als");
    // The ending in mixed case is not taken off and stays as part of the name.
    EXPECT_EQ(set_path_in("Song.Als", "Other"), "Song.Als.als");
    EXPECT_EQ(set_path_in("../Song", "Other"), "-Song.als");
    // Without its ending only a space is left, so the fallback is used, and it goes through the
    // same replacing of characters.
    EXPECT_EQ(set_path_in(" .als", "A/B"), "A-B.als");
}

TEST(UniqueFolder, CountsPastWhateverIsThere) {
    const TempFolder root;
    EXPECT_EQ(unique_folder_name(root.path(), "Sång"), root / "Sång");
    put_file(root / "Sång/Song.als", "");
    // A plain file takes up a name just as a folder does, so the count goes on to 3.
    put_file(root / "Sång (2)", "");
    EXPECT_EQ(unique_folder_name(root.path(), "Sång"), root / "Sång (3)");
}

TEST(SafeJoin, RefusesWhatLeavesTheFolderReachesItsStateOrWindowsWouldChange) {
    // The groups are malformed paths, steps out of the folder, spellings of the state folder, its
    // short names on Windows, devices, and names that Windows would change or not take. The 3
    // gives the length of the text with a null in it, which would otherwise end after "a".
    const std::vector<std::vector<std::string>> groups{
        {"", repeated("a", 1025), "/a", "a/", "a//b", "a\\b", "C:a", "a:stream", "a\tb", "a\u009fb", {"a\0b", 3}},
        {"..", "a/../b", "./a", "a/.. /b", "a/.../b", " /a"},
        {".tessolar", ".TESSOLAR/state.json", ".tessolar./state.json", ".tessolar /state.json", ".tessolar. ./x"},
        {"TESSOL~1/state.json", "tessol~2/state.json", "Tessol~1./state.json"},
        {"NUL", "Samples/com1.wav", "aux/a.wav", "nul .wav", "LPT¹.txt", "conin$", "COM²", "Prn.x.y", "conout$.log"},
        {"Takes./a", "Takes /a", "a.wav.", "a.wav ", "Samples/a\xFF.wav", "a?.wav", "a*", "<a>", "a|b", "\"a\""},
    };
    for (const auto& group : groups) {
        for (const auto& path : group) {
            SCOPED_TRACE(path);
            EXPECT_EQ(failure_of(safe_join("Song", path)),
                      "The project lists a file at a path this app will not write: " + path);
        }
    }
}

// These lie just beside the refused ones: 1024 characters and not 1025, the state folder's name
// below another folder, and a short name with an ending that makes it an ordinary file.
TEST(SafeJoin, AcceptsEveryOtherName) {
    for (const auto& path : std::vector<std::string>{
             "Samples/Kick 01.wav", "Prøver/音.wav", repeated("a", 1024), "Samples/.tessolar/a", ".tessolar2/a",
             ".hidden", "a..b", "null.wav", "COM10.wav", "Console/Aux send.wav", "TESSOL~1.wav", "con-.als"}) {
        // Joining and taking the folder off again must give back the same text, so nothing was
        // changed on the way.
        EXPECT_EQ(rel_set_path("Song", must(safe_join("Song", path))), path);
    }
}

TEST(LiesInside, ComparesWholePieces) {
    EXPECT_TRUE(lies_inside("Music/Song", "Music/Song/Backup/Song.als"));
    EXPECT_TRUE(lies_inside("Music/Song/", "Music/Song/Song.als"));
    // The folder's text is the beginning of this path, but "Song" and "Song (2)" are different
    // pieces. Comparing plain text would get this wrong.
    EXPECT_FALSE(lies_inside("Music/Song", "Music/Song (2)/Song.als"));
    EXPECT_FALSE(lies_inside("Music/Song/Backup", "Music/Song"));
    EXPECT_EQ(rel_set_path("Music/Song", "Other.als"), "Other.als");
}

}  // namespace
}  // namespace tessolar::test
