/*
 * Checks which drive letters are offered and which mounts are refused before they begin. Letters
 * are taken by creating folders that stand for drive roots, so no real drive is touched.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using json::Object;

struct DriveCommands : testing::Test {
    DriveCommands() { computer.start(); }

    /// Another program holds the letter.
    void take_letter(char letter) { must(os::create_folders(computer.drive_letters.root(letter))); }

    Result<json::Value> mount(std::string_view location) {
        return computer.invoke("mount", Object{{"location", location}});
    }

    WholeComputer computer;
};

TEST_F(DriveCommands, ChoosingALetterOffersTheFreeOnesWithTheDefaultFirst) {
    take_letter('D');
    take_letter('P');
    const auto letters = must(computer.invoke("choose_location"))["letters"].elements();
    // D to Z are 23 letters; without D and P 21 remain, and E leads. Once P is free again it moves
    // to the front as the default.
    ASSERT_EQ(letters.size(), 21U);
    EXPECT_EQ(letters[0], "E");
    EXPECT_EQ(letters[1], "F");
    EXPECT_EQ(std::ranges::count(letters, json::Value("P")), 0);

    must(os::remove_tree(computer.drive_letters.root('P')));
    EXPECT_THAT(must(computer.begin_invoke("choose_location").get()),
                testing::StartsWith(R"({"kind":"letters","letters":["P","E",)"));
}

TEST_F(DriveCommands, AMountThatCannotBeginChangesNothing) {
    // The location is valid here, so only the missing sign-in can be the reason.
    EXPECT_EQ(failure_of(mount("P:")), "This computer was signed out. Sign in again.");

    must(computer.invoke("save_device_token", Object{{"email", "ada@x"}, {"token", "tsl_a"}, {"id", "d"}}));
    take_letter('E');
    // A location needs its colon, so "p" is refused for its form. "e:" passes that check in lower
    // case and is then found to be in use, reported as E:.
    EXPECT_EQ(failure_of(mount("p")), "P is not a valid location.");
    EXPECT_EQ(failure_of(mount("")), " is not a valid location.");
    EXPECT_EQ(failure_of(mount("e:")), "Drive letter E: is in use. Choose another letter.");

    // A refused mount leaves no location behind, so open_folder has nothing to open and answers
    // null.
    const auto info = must(computer.invoke("desktop_info"));
    EXPECT_EQ(info["location"], nullptr);
    EXPECT_EQ(info["mount"], "unmounted");
    EXPECT_TRUE(must(computer.invoke("open_folder")).is_null());
    EXPECT_EQ(computer.ui.opener.paths.size(), 0U);
}

}  // namespace
}  // namespace tessolar::test
