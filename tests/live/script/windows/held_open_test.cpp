/*
 * Checks on Windows that an install succeeds while a file in the old script folder is open.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/support/results.h"
#include "live/script/version.h"
#include "live/support/script_computer.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

using namespace test;

TEST(InstallerOnWindows, AScriptThatLiveHoldsOpenIsCopiedOverAndKeepsItsSettings) {
    ScriptComputer computer;
    write_script(computer.installed, "0.1");
    put_file(computer.installed / "config.json", "the user's");
    // Stays open until the test ends, so the folder cannot simply be replaced as a whole: the log
    // remains while script files are copied around it.
    const std::ofstream held_by_live(computer.installed / "log.txt");

    must(computer.installer.install_live_script(std::nullopt));

    EXPECT_TRUE(os::exists(computer.installed / "log.txt"));
    EXPECT_EQ(read_script_version(computer.installed), "0.5.10");
    EXPECT_EQ(contents_of(computer.installed / "config.json"), "the user's");
    EXPECT_FALSE(os::exists(computer.staging));
}

}  // namespace
}  // namespace tessolar::live
