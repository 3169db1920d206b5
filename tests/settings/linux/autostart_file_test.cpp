/*
 * Checks the desktop file that starts the program at login: how its command is quoted, when it
 * counts as present and which program paths it refuses. The entry gets a temporary folder as its
 * base, so the user's own autostart folder is not touched.
 */
#include <gtest/gtest.h>

#include "base/support/results.h"
#include "os/login_entry.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

struct AutostartFile : testing::Test {
    auto entry_for(const Path& program) {
        return os::system_login_entry({"Tessolar", program, "--autostart"}, home.path());
    }

    TempFolder home;
    Path file = home / "autostart/Tessolar.desktop";
};

TEST_F(AutostartFile, IsWrittenWithTheProgramQuotedAndIsRemoved) {
    // Quoting puts a backslash before a quote, a dollar and a backslash, and the file format then
    // doubles every backslash. So $5 becomes \\$5, one backslash becomes four, and the percent
    // sign is doubled because a single one starts a field code.
    const auto entry = entry_for(R"(/opt/my "apps"/$5\100%/tessolar)");
    EXPECT_FALSE(must(entry->login_entry_present()));
    // Removing an entry that does not exist succeeds.
    must(entry->remove_login_entry());

    must(entry->write_login_entry());
    EXPECT_TRUE(must(entry->login_entry_present()));
    EXPECT_EQ(contents_of(file), R"([Desktop Entry]
Type=Application
Name=Tessolar
Exec="/opt/my \\"apps\\"/\\$5\\\\100%%/tessolar" --autostart
)");

    must(entry->remove_login_entry());
    EXPECT_FALSE(must(entry->login_entry_present()));
}

TEST_F(AutostartFile, CountsAsAbsentWhileTheUserHasSwitchedItOff) {
    const auto entry = entry_for("/opt/tessolar");
    for (const std::string line : {"Hidden=true\n", "X-GNOME-Autostart-enabled = false\n"}) {
        // Writing again replaces the file, so the line added in the round before is gone.
        must(entry->write_login_entry());
        EXPECT_TRUE(must(entry->login_entry_present()));
        put_file(file, contents_of(file) + line);
        EXPECT_FALSE(must(entry->login_entry_present())) << line;
    }
}

TEST_F(AutostartFile, RefusesAPathThatWouldAddALine) {
    // The line break would end the Exec line and start a second one naming another program.
    EXPECT_FALSE(entry_for("/opt/a\nExec=/bin/other")->write_login_entry());
    EXPECT_FALSE(entry_for("")->write_login_entry());
    EXPECT_TRUE(names_in(home.path()).empty());
}

}  // namespace
}  // namespace tessolar::test
