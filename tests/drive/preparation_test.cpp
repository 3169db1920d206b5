// What is settled before rclone starts: the location, the command and its environment, the cache folders.

#include <gtest/gtest.h>

#include "base/stop.h"
#include "base/support/results.h"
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
    EXPECT_EQ(must(check_mount_target(letters, " p: ")), 'P');
    for (const auto* location : {"P:\\", "P", "1:", "", "  "}) {
        EXPECT_EQ(failure_of(check_mount_target(letters, location)),
                  formatted("{} is not a valid location.", trim(location)));
    }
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
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"mount", ":webdav:", "P:", "--vfs-cache-mode", "full", "--vfs-cache-max-size",
                                        "5G", "--cache-dir", "cache", "--dir-cache-time", "60s", "--vfs-write-back",
                                        "1s", "--volname", "Tessolar", "--rc", "--rc-addr", "127.0.0.1:5572"}));
    std::vector<std::pair<std::string, std::string>> environment;
    for (const auto& [name, value] : command.environment) environment.emplace_back(name, value);
    EXPECT_EQ(environment, (std::vector<std::pair<std::string, std::string>>{
                               {"RCLONE_WEBDAV_URL", "https://tessolar.example/drive/dav/files/me"},
                               {"RCLONE_WEBDAV_VENDOR", "nextcloud"},
                               {"RCLONE_WEBDAV_NEXTCLOUD_CHUNK_SIZE", "4Mi"},
                               {"RCLONE_WEBDAV_USER", "ada@example.test"},
                               {"RCLONE_WEBDAV_PASS", "obscured"},
                               {"RCLONE_RC_USER", "tessolar"},
                               {"RCLONE_RC_PASS", "rc-secret"}}));
    EXPECT_EQ(command.withheld_prefixes, std::vector<std::string>{"RCLONE_"});
}

TEST(DriveCache, OneFolderForEachAccountHoweverItIsWritten) {
    const Path root = "root";
    const auto folder = account_cache_dir(root, "ada@example.test");
    EXPECT_EQ(account_cache_dir(root, "  Ada@Example.TEST "), folder);
    EXPECT_NE(account_cache_dir(root, "ben@example.test"), folder);
    const auto name = to_text(folder.filename());
    EXPECT_EQ(name.size(), 16U);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
}

TEST(DriveCache, APurgeMovesTheFolderAsideAndDeletesOnlyRealFoldersInside) {
    test::TempFolder folder;
    const auto root = folder.path() / "vfs";
    const auto ada = account_cache_dir(root, "ada@example.test");
    must(os::create_folders(ada / "vfs"));
    must(os::write_file(ada / "vfs" / "take.wav", "audio"));
    const auto outside = folder.path() / "elsewhere";
    must(os::create_folders(outside));
    must(os::write_file(outside / "keep", ""));
    const auto ben = account_cache_dir(root, "ben@example.test");
    // Wine has no junctions, so there the link is left out.
    const bool has_link = os::create_folder_link(ben, outside).has_value();
    ASSERT_TRUE(has_link || os::on_windows);
    const auto leftover = root / ".trash-0123456789abcdef-1";
    must(os::create_folders(leftover / "vfs"));
    must(os::create_folders(root / "trash-not"));

    {
        Threads threads;
        purge_account_cache(threads, root, "ada@example.test");
        EXPECT_FALSE(os::exists(ada)) << "gone at once";
        purge_account_cache(threads, root, "ben@example.test");
        purge_account_cache(threads, root, "cleo@example.test");
        threads.wait_until_idle();
    }
    EXPECT_TRUE(os::exists(outside / "keep")) << "a link is not followed";
    EXPECT_EQ(os::exists(ben), has_link);

    sweep_trash_dirs(root);
    EXPECT_FALSE(os::exists(leftover));
    EXPECT_TRUE(os::exists(root / "trash-not"));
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
    fill(leftover);
    fill(account_cache_dir(root, "ada@example.test"));

    {
        Threads threads;
        purge_account_cache(threads, root, "ada@example.test");
        threads.stop_and_join();
    }
    for (const auto& name : test::names_in(root)) EXPECT_TRUE(name.starts_with(".trash-")) << name;

    {
        std::stop_source quit;
        quit.request_stop();
        const StopScope quitting(quit.get_token());
        sweep_trash_dirs(root);
    }
    EXPECT_EQ(test::names_in(leftover / "vfs").size(), takes) << "a sweep that is to stop leaves the rest";

    sweep_trash_dirs(root);
    EXPECT_EQ(test::names_in(root), std::vector<std::string>{});
}

TEST(DriveCache, FilesWaitingForTheirUploadAreCarriedOverToTheNextRun) {
    test::TempFolder folder;
    const auto ada = folder.path() / "ada";
    EXPECT_FALSE(has_earlier_cache(ada));
    must(os::create_folders(ada / "vfs" / "webdav{old}" / "Songs"));
    must(os::write_file(ada / "vfs" / "webdav{old}" / "Songs" / "take.wav", "not uploaded"));
    must(os::create_folders(ada / "vfsMeta" / "webdav{old}"));
    EXPECT_TRUE(has_earlier_cache(ada));

    must(carry_cache_over(ada, ":webdav{new}"));
    EXPECT_EQ(must(os::read_file(ada / "vfs" / "webdav{new}" / "Songs" / "take.wav")), "not uploaded");
    EXPECT_TRUE(os::is_folder(ada / "vfsMeta" / "webdav{new}"));
    EXPECT_FALSE(os::exists(ada / "vfs" / "webdav{old}"));

    must(carry_cache_over(ada, ":webdav{new}"));
    EXPECT_EQ(must(os::read_file(ada / "vfs" / "webdav{new}" / "Songs" / "take.wav")), "not uploaded")
        << "a second time changes nothing";
}

}  // namespace
}  // namespace tessolar::drive
