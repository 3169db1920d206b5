/*
 * Checks how settings are written, read back and kept when the file is incomplete, damaged,
 * unreadable or cannot be saved. Changes go through one store, either by a setter or by an edit
 * that is saved, and the tests compare the file's text or the settings loaded from it. Consent to
 * crash reports is also read directly from the folder, and doubt about a file counts as a no.
 */
#include "settings/store.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "base/threads.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"
#include "os/temporary.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using settings::Settings;

struct SettingsStore : testing::Test {
    TempFolder folder;
    // Neither folder exists yet, so the first change also has to create them.
    Path file = folder / "not yet/there/settings.json";
    settings::Store store{file.parent_path()};
};

TEST_F(SettingsStore, WritesEveryKeyInTheFormThatEarlierVersionsRead) {
    // The text has backslashes, quotes and a letter outside ASCII. In the file the first two are
    // escaped and the letter stays as it is.
    must(store.set_user_library("C:\\Musique é\\\"User\" Library"));

    EXPECT_EQ(contents_of(file), R"({
  "location": null,
  "dismounted": false,
  "autostart": true,
  "email": null,
  "device_id": null,
  "collab_merged_set_in_place": false,
  "collab_user_library": "C:\\Musique é\\\"User\" Library",
  "live_autosave": false,
  "live_pointers": true,
  "crash_reports": true
})");
    // No temporary file may remain beside the settings.
    EXPECT_THAT(names_in(file.parent_path()), testing::ElementsAre("settings.json"));
}

TEST_F(SettingsStore, TakesMissingKeysAsDefaultsAndSkipsUnknownOnes) {
    // Keys are matched with their case, so Autostart is an unknown key and autostart stays true.
    // An empty location is kept and does not turn into null.
    put_file(file, R"( {"new": [1, {}], "Autostart": false, "email": null, "live_autosave": true, "location": ""} )");

    EXPECT_EQ(store.load_settings(), (Settings{.location = "", .live_autosave = true}));
    EXPECT_EQ(store.mount_location(), "");
}

TEST_F(SettingsStore, ADamagedFileIsSetAsideAndWhatItStillSaysIsKeptButNeverAYesToCrashReports) {
    const Settings nothing_readable{.crash_reports = false};
    const Settings dismounted{.dismounted = true, .crash_reports = false};
    // If the text is one whole JSON object, members of the wrong type are dropped and the others
    // kept. If it is not, nothing is kept: the text without its last brace loses dismounted
    // although that member is complete. Crash reports default to true, but in a damaged file they
    // stay on only where the file itself says true, as in the third case.
    const std::vector<std::pair<std::string, Settings>> cases{
        {R"({"dismounted": true, "autostart": null})", dismounted},
        {R"({"dismounted": true, "email": 7, "device_id": "d1"})",
         {.dismounted = true, .device_id = "d1", .crash_reports = false}},
        {R"({"email": "ada@example.com", "crash_reports": true, "live_pointers": "no"})", {.email = "ada@example.com"}},
        {R"({"dismounted": true} x)", nothing_readable},
        {R"({"dismounted": true)", nothing_readable},
        {"\xEF\xBB\xBF{\"dismounted\": true}", nothing_readable},
        {"\"text\"", nothing_readable},
        {"", nothing_readable},
    };
    for (const auto& [damaged, still_said] : cases) {
        // Clears the copy set aside in the round before, since the folder must end up with exactly
        // two names.
        must(os::remove_tree(file.parent_path()));
        put_file(file, damaged);
        EXPECT_EQ(store.load_settings(), still_said) << damaged;

        must(store.set_live_pointers(false));
        auto changed = still_said;
        changed.live_pointers = false;
        EXPECT_EQ(store.load_settings(), changed) << damaged;
        const auto names = names_in(file.parent_path());
        // The name of the copy sorts before settings.json, so it is names[0]. The assertion stops
        // the test if the list is different, before that element is used.
        ASSERT_THAT(names, testing::ElementsAre(testing::StartsWith("settings.damaged-"), "settings.json")) << damaged;
        EXPECT_EQ(contents_of(file.parent_path() / names[0]), damaged);
    }
}

TEST_F(SettingsStore, ConsentToCrashReportsNeedsAFileThatSaysYesOrNothingAtAll) {
    const auto consent = [&] { return settings::read_crash_report_consent(file.parent_path()); };
    EXPECT_TRUE(consent()) << "no file yet";
    put_file(file, R"({"crash_reports": true)");
    EXPECT_FALSE(consent()) << "a damaged file";
    put_file(file, R"({"crash_reports": true, "email": 7})");
    EXPECT_TRUE(consent()) << "a damaged file that still says yes";

    must(store.set_crash_reports_setting(true));
    // The file holds a yes at this point, but that cannot be known while it is unreadable, so the
    // answer is no.
    const auto held = make_unreadable(file);
    EXPECT_FALSE(consent()) << "the file may hold a no";
}

TEST_F(SettingsStore, ChoosingALocationEndsADismount) {
    must(store.set_dismounted());
    EXPECT_TRUE(store.load_settings().dismounted);

    must(store.set_mount_location("Q:"));
    // Comparing the whole settings shows that dismounted is back at false, not just that the
    // location was stored.
    EXPECT_EQ(store.load_settings(), Settings{.location = "Q:"});
}

TEST_F(SettingsStore, AFailedWriteKeepsTheFile) {
    must(store.set_crash_reports_setting(false));
    const os::FixedTemporaryNames fixed;
    // A file inside the temporary path makes it a folder, so the new settings cannot be written
    // there and the old file must survive.
    put_file(os::FixedTemporaryNames::of(folder / "not yet/there/settings.json") / "in the way", "");

    EXPECT_EQ(failure_of(store.set_live_autosave(true)), "Could not save the settings on this computer.");
    EXPECT_EQ(store.load_settings(), Settings{.crash_reports = false});
}

TEST_F(SettingsStore, ChangesFromManyThreadsDoNotUndoEachOther) {
    run_parallel(4, [&] {
        for (int turn = 0; turn < 10; ++turn) {
            // An edit has to keep other edits out from its reading until it ends. Four runs of ten
            // turns add one x each, which makes 40; two edits that read the same text would lose
            // one.
            auto edit = must(store.edit());
            edit.settings.device_id = edit.settings.device_id.value_or("") + "x";
            must(edit.save());
        }
    });

    EXPECT_EQ(store.load_settings().device_id, std::string(40, 'x'));
}

}  // namespace
}  // namespace tessolar::test
