/*
 * Runs the script installer against folders on disk that stand in for a user's computer, with
 * version 0.5.10 as the bundled script. Tests arrange the bundled, installed and staging folders,
 * call an install or the launch update, and then look at what is left on disk. A staging folder
 * that is still there marks an install that did not finish. The user's config.json has to survive:
 * it is taken from the installed folder, or from the staging folder when that holds the only copy.
 */
#include "live/script/installer.h"

#include <gmock/gmock.h>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/threads.h"
#include "live/script/version.h"
#include "live/support/script_computer.h"
#include "os/environment.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::live {
namespace {

using namespace test;
using testing::ElementsAre;

// GoogleTest builds a new fixture object for each test, so folders and installer start afresh and
// no test sees what another one installed.
class Installer : public testing::Test, protected ScriptComputer {
protected:
    // Passing nullopt leaves the choice of the library to the installer; the test about libraries
    // calls it with explicit folders instead.
    Result<Installation> install() { return installer.install_live_script(std::nullopt); }
    LiveScriptStatus status() { return installer.current_live_script_status(false, std::nullopt); }
};

TEST_F(Installer, ReplacesTheScriptAndKeepsItsSettings) {
    // Only sub/a.py may arrive from this list: a bundled config.json is left out at both levels,
    // and so are compiled Python files and their cache folder.
    for (const auto* const file : {"config.json", "sub/config.json", "sub/a.pyc", "sub/__pycache__/a", "sub/a.py"}) {
        put_file(bundled / file, "bundled");
    }
    write_script(installed, "0.1");
    put_file(installed / "config.json", "the user's");
    put_file(installed / "obsolete.py", "");
    put_file(staging / "left over.py", "");
    // With settings in both places the installed ones win, so this older copy must not come back.
    put_file(staging / "config.json", "out of date");

    EXPECT_EQ(must(install()), Installation::done);

    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
    EXPECT_THAT(names_in(installed), ElementsAre("__init__.py", "config.json", "protocol.py", "sub"));
    EXPECT_THAT(names_in(installed / "sub"), ElementsAre("a.py"));
    EXPECT_FALSE(os::exists(staging));
    EXPECT_EQ(status().installed_version, "0.5.10");
}

TEST_F(Installer, SettingsThatOnlyTheStagingFolderHoldsSurviveFurtherFailures) {
    write_script(staging, "0.5.9");
    put_file(staging / "config.json", "the user's");
    // The link makes copying the bundle fail while the staging folder holds the only copy of the
    // settings. Clearing that folder for a new attempt without first rescuing config.json would
    // lose them.
    const auto linked = os::create_folder_link(bundled / "unreadable", library);
    // Only Windows may skip here; on other systems a link that cannot be made fails the test
    // through must.
    if (!linked && os::on_windows) GTEST_SKIP() << "Wine 8 has no junctions: " << linked.error().text;
    must(linked);
    EXPECT_THAT(failure_of(install()), testing::StartsWith("Could not copy "));

    must(os::remove_file(bundled / "unreadable"));
    must(install());

    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
}

TEST_F(Installer, TheOldScriptStaysWhenItsSettingsCannotBeKept) {
    write_script(installed, "0.1");
    put_file(installed / "config.json", "the user's");
    const os::FixedTemporaryNames fixed;
    // Fixed names make the temporary path predictable. A file put below it turns that path into a
    // folder that is not empty, so no file can be written there.
    put_file(os::FixedTemporaryNames::of(bundled / "config.json") / "in the way", "");

    EXPECT_THAT(failure_of(install()), testing::StartsWith("Could not keep config.json: "));

    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
    EXPECT_EQ(status().installed_version, "0.1");
}

TEST_F(Installer, InstallsAtTheSameTimeDoNotDisturbEachOther) {
    put_file(installed / "config.json", "the user's");

    // Four threads with five rounds each make 20 launch updates and 20 installs on one installer
    // and the same folders, and each install has to succeed.
    run_parallel(4, [&] {
        for (int round = 0; round < 5; ++round) {
            installer.update_live_script_at_launch();
            EXPECT_TRUE(install());
        }
    });

    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
    EXPECT_TRUE(status().installed);
}

TEST_F(Installer, NeedsALibraryAndAScript) {
    const Path other = home / "user library";
    put_file(other / "Presets" / "Pad.adv", "");
    // Refused are an empty path, a relative one, a folder inside a library and one that does not
    // exist, although the last has the right name.
    for (const Path& folder : {Path(), Path("User Library"), other / "Presets", home / "missing/User Library"}) {
        EXPECT_EQ(failure_of(installer.install_live_script(folder)),
                  "Choose the folder named User Library in your Ableton folder.");
    }
    must(os::remove_tree(library));
    // With no library to be found, the answer is a request for a folder rather than an error, and
    // no library is created as a side effect.
    EXPECT_EQ(must(install()), Installation::needs_folder);
    EXPECT_FALSE(os::exists(library));

    must(os::remove_tree(bundled));
    // The lower-case folder name is accepted, so this call gets as far as the bundle. The chosen
    // library is remembered even though the install fails, and the trailing separator makes no
    // difference to it.
    EXPECT_EQ(failure_of(installer.install_live_script(other / "")),
              "The Tessolar script is missing from this app. Reinstall Tessolar.");
    EXPECT_TRUE(same_path(installer.user_library_dir(), other));
}

TEST_F(Installer, ALaunchUpdatesOnlyAnOlderScript) {
    installer.update_live_script_at_launch();
    EXPECT_FALSE(status().installed);

    for (const auto& [before, after] : {std::pair("0.5.9", "0.5.10"), {"0.6", "0.6"}, {"0.5.10.0", "0.5.10.0"}}) {
        write_script(installed, before);
        installer.update_live_script_at_launch();
        EXPECT_EQ(read_script_version(installed), after);
    }

    must(os::remove_file(installed / "protocol.py"));
    installer.update_live_script_at_launch();
    EXPECT_EQ(read_script_version(installed), "0.5.10");
}

TEST_F(Installer, ALaunchFinishesAnInstallThatWasCutOff) {
    put_file(bundled / "sub" / "a.py", "bundled");

    // Cut off after the old script was removed: only the staging folder is left, with the user's settings.
    write_script(staging, "0.5.10");
    put_file(staging / "config.json", "the user's");
    installer.update_live_script_at_launch();
    EXPECT_EQ(contents_of(installed / "sub" / "a.py"), "bundled");
    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
    EXPECT_FALSE(os::exists(staging));

    // Cut off while the old script was being removed: what is left of it claims the current version.
    must(os::remove_tree(installed / "sub"));
    // An empty staging folder is enough to make the launch install again, although the installed
    // version already equals the bundled one. Going by the version alone would leave sub/a.py
    // lost.
    must(os::create_folders(staging));
    installer.update_live_script_at_launch();
    EXPECT_EQ(contents_of(installed / "sub" / "a.py"), "bundled");
    EXPECT_EQ(contents_of(installed / "config.json"), "the user's");
}

TEST_F(Installer, ALaunchRemovesTheOldTestScriptButNothingThatOnlyLooksLikeIt) {
    const Path preferences = places.roaming / "Ableton" / "Live 12.1" / "Preferences" / "User Remote Scripts";
    const Path resources = places.program_data / "Ableton" / "Live 12 Suite" / "Resources" / "MIDI Remote Scripts";
    const Path not_live = places.roaming / "Ableton" / "Lively" / "Preferences" / "User Remote Scripts";
    write_script(not_live / "Tes_Solar", "0");
    // A plain file of that name is no script folder and must not count as one.
    put_file(preferences / "Tes_Solar", "a file");
    must(os::create_folders(resources));
    // The link leads to a real script in a folder that is not Live's. Neither the status nor the
    // launch may follow it, or that script would be deleted.
    const auto linked = os::create_folder_link(resources / "Tes_Solar", not_live / "Tes_Solar");
    if (linked || !os::on_windows) {  // Wine 8 has no junctions.
        must(linked);
        EXPECT_FALSE(status().old_test_script);
        installer.update_live_script_at_launch();
        EXPECT_TRUE(holds_script(resources / "Tes_Solar"));
    }

    for (const Path& folder : {preferences, resources, installed.parent_path()}) {
        // Still false in the third round, so removing the old script from the first two places
        // installs nothing. Only the round beside the installed script's own place ends with the
        // new script installed.
        EXPECT_FALSE(status().installed);
        // Clears the file and the link made above, so that a real folder can take their place.
        must(os::remove_tree(folder / "Tes_Solar"));
        write_script(folder / "Tes_Solar", "0");
        EXPECT_TRUE(status().old_test_script);
        installer.update_live_script_at_launch();
        EXPECT_FALSE(os::exists(folder / "Tes_Solar"));
    }
    EXPECT_TRUE(status().installed);
}

TEST_F(Installer, AProgramWithoutACopyOfItsOwnTakesTheCheckoutsCopy) {
    EXPECT_EQ(bundled_script_dir(places), bundled);
    // A folder without __init__.py does not count as a script, which sends the lookup on to the
    // source checkout.
    must(os::remove_file(bundled / "__init__.py"));
    // Under Wine the path of the build gains the drive that stands for the root.
    EXPECT_EQ(std::filesystem::absolute(bundled_script_dir(places)).make_preferred(),
              source_folder() / "live-script" / "Tessolar");
}

}  // namespace
}  // namespace tessolar::live
