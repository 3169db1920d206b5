// What is settled before rclone starts: the location, the command and its environment, the cache folders.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "base/stop.h"
#include "base/support/results.h"
#include "base/threads.h"
#include "base/unicode.h"
#include "drive/cache.h"
#include "drive/location.h"
#include "drive/rclone/command.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/support/fake_drive_letters.h"
#include "os/support/temp_folder.h"

namespace tessolar::drive {
namespace {

using test::failure_of;
using test::must;

TEST(DriveLocation, IsALetterAndAColon) {
    test::TempFolder folder;
    test::FakeDriveLetters letters(folder.path());
    // Spaces around the location are dropped and the letter is made a capital.
    EXPECT_EQ(must(check_mount_target(letters, " p: ")), 'P');
    // A backslash too many, no colon, a digit for a letter, and nothing at all. The message quotes
    // the location without the spaces around it.
    for (const auto* location : {"P:\\", "P", "1:", "", "  "}) {
        EXPECT_EQ(failure_of(check_mount_target(letters, location)),
                  formatted("{} is not a valid location.", trim(location)));
    }
    // Making the folder that stands for the drive's root is what marks `Q` as taken with these
    // doubles.
    must(os::create_folders(letters.root('Q')));
    EXPECT_EQ(failure_of(check_mount_target(letters, "q:")), "Drive letter Q: is in use. Choose another letter.");
}

TEST(DriveCommand, MountsByTheEnvironmentAndKeepsTheUsersRcloneSettingsOut) {
    const MountParams params{
        .origin = "https://tessolar.example//",
        .user = "ada@example.test",
        .obscured_password = "obscured",
        .mount_point = "P:",
        .cache_dir = "cache",
        .rc = {.port = 5572, .password = "rc-secret"},
    };
    const auto command = rclone_mount_invocation("rclone", params);
    // Neither the address of the service nor the user or a password is among the arguments; those
    // are expected in the environment below.
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"mount", ":webdav:", "P:", "--vfs-cache-mode", "full", "--vfs-cache-max-size",
                                        "5G", "--cache-dir", "cache", "--dir-cache-time", "60s", "--vfs-write-back",
                                        "1s", "--volname", "Tessolar", "--rc", "--rc-addr", "127.0.0.1:5572"}));
    // Copied into pairs of strings, so that the order is compared along with the names and values.
    std::vector<std::pair<std::string, std::string>> environment;
    for (const auto& [name, value] : command.environment) environment.emplace_back(name, value);
    // The origin was given with two slashes at its end, and the URL must have just one before
    // `drive`.
    EXPECT_EQ(environment, (std::vector<std::pair<std::string, std::string>>{
                               {"RCLONE_WEBDAV_URL", "https://tessolar.example/drive/dav/files/me"},
                               {"RCLONE_WEBDAV_VENDOR", "nextcloud"},
                               {"RCLONE_WEBDAV_NEXTCLOUD_CHUNK_SIZE", "4Mi"},
                               {"RCLONE_WEBDAV_USER", "ada@example.test"},
                               {"RCLONE_WEBDAV_PASS", "obscured"},
                               {"RCLONE_RC_USER", "tessolar"},
                               {"RCLONE_RC_PASS", "rc-secret"}}));
    // rclone reads its settings from variables with this prefix, so one set by the user could
    // otherwise change the mount.
    EXPECT_EQ(command.withheld_prefixes, std::vector<std::string>{"RCLONE_"});
}

TEST(DriveCache, OneFolderForEachAccountHoweverItIsWritten) {
    const Path root = "root";
    const auto folder = account_cache_dir(root, "ada@example.test");
    // Capitals and spaces around the address do not make another account, or its cache would not
    // be found again.
    EXPECT_EQ(account_cache_dir(root, "  Ada@Example.TEST "), folder);
    EXPECT_NE(account_cache_dir(root, "ben@example.test"), folder);
    const auto name = to_text(folder.filename());
    // Sixteen hexadecimal digits, so the address cannot be read from the folder's name.
    EXPECT_EQ(name.size(), 16U);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
}

TEST(DriveCache, APurgeMovesTheFolderAsideAndDeletesOnlyRealFoldersInside) {
    test::TempFolder folder;
    const auto root = folder.path() / "vfs";
    const auto ada = account_cache_dir(root, "ada@example.test");
    must(os::create_folders(ada / "vfs"));
    must(os::write_file(ada / "vfs" / "take.wav", "audio"));
    // Lies outside the cache, and is reached only through the link that takes the place of Ben's
    // folder.
    const auto outside = folder.path() / "elsewhere";
    must(os::create_folders(outside));
    must(os::write_file(outside / "keep", ""));
    const auto ben = account_cache_dir(root, "ben@example.test");
    // Wine has no junctions, so there the link is left out.
    const bool has_link = os::create_folder_link(ben, outside).has_value();
    // Elsewhere than on Windows the link has to exist, or the checks on it would prove nothing.
    ASSERT_TRUE(has_link || os::on_windows);
    // Looks like what an earlier purge moved aside. `trash-not` lacks the dot in front, so the
    // sweep must leave it alone.
    const auto leftover = root / ".trash-0123456789abcdef-1";
    must(os::create_folders(leftover / "vfs"));
    must(os::create_folders(root / "trash-not"));

    {
        Threads threads;
        purge_account_cache(threads, root, "ada@example.test");
        // Asked before the wait below, so the folder must be out of its place when the purge
        // returns, however far the deletion has come.
        EXPECT_FALSE(os::exists(ada)) << "gone at once";
        purge_account_cache(threads, root, "ben@example.test");
        // This account has no cache, which the purge must take without trouble.
        purge_account_cache(threads, root, "cleo@example.test");
        threads.wait_until_idle();
    }
    EXPECT_TRUE(os::exists(outside / "keep")) << "a link is not followed";
    // The link itself stays too: it is neither moved aside nor removed.
    EXPECT_EQ(os::exists(ben), has_link);

    sweep_trash_dirs(root);
    EXPECT_FALSE(os::exists(leftover));
    EXPECT_TRUE(os::exists(root / "trash-not"));
    // `trash-not` and, where it could be made, Ben's link. The count also shows that nothing of
    // Ada's folder is left.
    EXPECT_EQ(must(os::list_folder(root)).size(), has_link ? 2U : 1U);
}

TEST(DriveCache, AQuitLeavesTheDeletionToTheNextLaunchsSweep) {
    test::TempFolder folder;
    const auto root = folder.path() / "vfs";
    constexpr std::size_t takes = 200;
    const auto fill = [](const Path& cache) {
        for (std::size_t take = 0; take < takes; ++take) {
            test::put_file(cache / "vfs" / formatted("take {}.wav", take), "");
        }
    };
    // From a run that was quit while it deleted.
    const auto leftover = root / ".trash-0123456789abcdef-1";
    // Laid out like an account's cache, so the same helper fills both.
    fill(leftover);
    fill(account_cache_dir(root, "ada@example.test"));

    {
        Threads threads;
        purge_account_cache(threads, root, "ada@example.test");
        // Asks the deletion to stop at once. It may have deleted much or nothing by then, so the
        // check below looks at names and not at how many files are left.
        threads.stop_and_join();
    }
    for (const auto& name : test::names_in(root)) EXPECT_TRUE(name.starts_with(".trash-")) << name;

    {
        // The stop is requested before the sweep begins, and the scope makes this token the one in
        // force until the block ends.
        std::stop_source quit;
        quit.request_stop();
        const StopScope quitting(quit.get_token());
        sweep_trash_dirs(root);
    }
    EXPECT_EQ(test::names_in(leftover / "vfs").size(), takes) << "a sweep that is to stop leaves the rest";

    // Outside that scope the same call does its whole work, on the old leftover and on whatever
    // remains of Ada's cache.
    sweep_trash_dirs(root);
    EXPECT_EQ(test::names_in(root), std::vector<std::string>{});
}

// A fixed day from which the runs are set apart by hours, so that their order does not hang on the
// clock or on how fast the files are written.
const auto day = std::chrono::sys_days(std::chrono::June / 1 / 2025);

/// Lays a file into a run's cache as rclone does, with a note that says whether it waits for its upload, unless the
/// run was cut off before it wrote one. A file that was changed before all of it was fetched holds only `held` bytes.
void cache_file(const Path& account, std::string_view run, const Path& file, std::string_view bytes,
                std::optional<bool> waiting, std::chrono::system_clock::time_point noted,
                std::optional<std::size_t> held = std::nullopt) {
    // Data and note lie at the same path below the run's name, one under `vfs` and the other under
    // `vfsMeta`.
    const auto data = account / "vfs" / to_path(run) / file;
    must(os::create_folders(data.parent_path()));
    must(os::write_file(data, bytes));
    // Comes after the write, which sets the time itself. Data gets the same day in all runs, so
    // that later times stand only on the notes and the runs' folders.
    must(os::set_modified(data, day));
    if (!waiting) return;
    const auto note = account / "vfsMeta" / to_path(run) / file;
    must(os::create_folders(note.parent_path()));
    // `Size` is the length of the whole file and `Rs` the part that is held. For 1000 bytes with
    // `held` as 2, the note gives a size of 1000 and one range of 2 bytes from the start. Doubled
    // braces stand for single ones.
    must(os::write_file(note, formatted(R"({{"Size": {}, "Rs": [{{"Pos": 0, "Size": {}}}], "Dirty": {}}})",
                                        bytes.size(), held.value_or(bytes.size()), *waiting)));
    must(os::set_modified(note, noted));
}

// Dates a run's folders. Call it once the run's files are laid out, because adding an entry to a
// folder changes the folder's time.
void set_written(const Path& account, std::string_view run, std::chrono::system_clock::time_point written) {
    for (const auto* folder : {"vfs", "vfsMeta"}) {
        // A run whose files have no notes has no folder under `vfsMeta`.
        if (os::exists(account / folder / to_path(run)))
            must(os::set_modified(account / folder / to_path(run), written));
    }
}

/// Three runs, the newest with only what was uploaded, as a run after a lost carry-over would have it.
void lay_out_earlier_runs(const Path& ada) {
    cache_file(ada, "webdav{first}", "Songs/take.wav", "not uploaded", true, day + 1h);
    cache_file(ada, "webdav{first}", "Songs/done.wav", "uploaded", false, day + 1h);
    // Waits in the second run as well, with other contents, so that a test can tell which of the
    // two was taken.
    cache_file(ada, "webdav{first}", "Songs/mix.wav", "first mix", true, day + 1h);
    cache_file(ada, "webdav{second}", "Songs/mix.wav", "second mix", true, day + 2h);
    cache_file(ada, "webdav{second}", "Notes/cut off.txt", "written, not noted", std::nullopt, day + 2h);
    cache_file(ada, "webdav{third}", "cached.wav", "uploaded, fetched back", false, day + 3h);
    // The folders are dated last, after the files of all three runs are in place.
    set_written(ada, "webdav{first}", day + 1h);
    set_written(ada, "webdav{second}", day + 2h);
    set_written(ada, "webdav{third}", day + 3h);
}

TEST(DriveCache, TheNextRunTakesOverTheNewestCacheAndEveryFileThatEarlierRunsLeftWaiting) {
    for (const bool cut_off : {false, true}) {
        SCOPED_TRACE(cut_off ? "after a carry-over cut off halfway" : "at once");
        test::TempFolder folder;
        const auto ada = folder.path() / "ada";
        EXPECT_FALSE(has_earlier_cache(ada));
        lay_out_earlier_runs(ada);
        EXPECT_TRUE(has_earlier_cache(ada));
        // The state between two renames: the newest run's data already has the new name, while its
        // notes still lie under the old one.
        if (cut_off) must(os::rename_path(ada / "vfs" / "webdav{third}", ada / "vfs" / "webdav{new}"));

        Threads threads;
        // The second round finds the new run's folder in place and must leave everything as the
        // first one did.
        for (const auto* time : {"first", "second"}) {
            SCOPED_TRACE(time);
            // The remote is named with a colon in front, its folder without it.
            must(carry_cache_over(threads, ada, ":webdav{new}"));
            const auto files = ada / "vfs" / "webdav{new}";
            EXPECT_EQ(must(os::read_file(files / "Songs" / "take.wav")), "not uploaded");
            EXPECT_EQ(must(os::read_file(files / "Songs" / "mix.wav")), "second mix") << "the later one";
            EXPECT_EQ(must(os::read_file(files / "Notes" / "cut off.txt")), "written, not noted");
            EXPECT_EQ(must(os::read_file(files / "cached.wav")), "uploaded, fetched back") << "kept, not fetched again";
            // `cached.wav` was uploaded too, but it is in the newest run, which is taken over as a
            // whole. From the older runs just the waiting files come along.
            EXPECT_FALSE(os::exists(files / "Songs" / "done.wav")) << "it is on the service";
            const auto notes = ada / "vfsMeta" / "webdav{new}";
            // `second mix` has 10 bytes and `first mix` 9, so the size shows that the note came
            // from the same run as the file.
            EXPECT_TRUE(must(os::read_file(notes / "Songs" / "mix.wav")).contains(R"("Size": 10)")) << "with its file";
            EXPECT_TRUE(os::is_file(notes / "cached.wav"));
            EXPECT_EQ(test::names_in(ada / "vfs"), std::vector<std::string>{"webdav{new}"});
            EXPECT_EQ(test::names_in(ada / "vfsMeta"), std::vector<std::string>{"webdav{new}"});
        }
        // The threads may stop before their deletions are done. They are joined first, so that the
        // sweep finds what they left and does not run beside them.
        threads.stop_and_join();
        sweep_trash_dirs(folder.path());
        EXPECT_EQ(test::names_in(folder.path()), std::vector<std::string>{"ada"}) << "the rest goes to the trash";
    }
}

TEST(DriveCache, WaitingFilesOfEveryRunAreRescuedWholeIntoAFolderAtTheirPaths) {
    test::TempFolder folder;
    const auto ada = folder.path() / "ada";
    const auto rescue = folder.path() / "rescued";
    EXPECT_EQ(must(rescue_pending_uploads(ada, rescue)).copied, 0U) << "an account that never mounted";
    lay_out_earlier_runs(ada);

    // The three are `take.wav`, `mix.wav`, which counts once although two runs hold it, and `cut
    // off.txt`, which counts as waiting because it has no note. The two uploaded files are not
    // rescued.
    const auto rescued = must(rescue_pending_uploads(ada, rescue));
    EXPECT_EQ(rescued.copied, 3U);
    EXPECT_EQ(rescued.left, 0U);
    EXPECT_EQ(must(os::read_file(rescue / "Songs" / "take.wav")), "not uploaded");
    EXPECT_EQ(must(os::read_file(rescue / "Songs" / "mix.wav")), "second mix");
    EXPECT_EQ(must(os::read_file(rescue / "Notes" / "cut off.txt")), "written, not noted");
    EXPECT_FALSE(os::exists(rescue / "Songs" / "done.wav"));
    EXPECT_TRUE(os::is_file(ada / "vfs" / "webdav{first}" / "Songs" / "take.wav")) << "a copy; the purge comes next";

    // An edit of a file that was never fetched whole: the cache holds only the changed bytes.
    cache_file(ada, "webdav{third}", "long take.wav", std::string(1000, '\0'), true, day + 4h, 2);
    // Just 2 of its 1000 bytes are held, so the file is counted as left; a copy would pass off a
    // gap as sound. The new target folder holds nothing from the first rescue.
    const auto partly = must(rescue_pending_uploads(ada, folder.path() / "again"));
    EXPECT_EQ(partly.left, 1U);
    EXPECT_FALSE(os::exists(folder.path() / "again" / "long take.wav"));
}

}  // namespace
}  // namespace tessolar::drive
