// The drive's start, supervision and stop, with a scripted drive program in rclone's place.

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "base/text.h"
#include "drive/actions.h"
#include "drive/cache.h"
#include "drive/sign_in.h"
#include "drive/support/drive_computer.h"
#include "drive/troubles.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/places.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using drive::MountState;
using enum MountState::Kind;

// Matches a piece of a line, so `env RCLONE_WEBDAV_PASS=` is found whatever value follows it, and
// a secret is found even in the middle of a longer argument.
bool holds(const std::vector<std::string>& lines, std::string_view text) {
    return std::ranges::any_of(lines, [&](const auto& line) { return line.find(text) != std::string::npos; });
}

// Follows one drive from its start to the final stop. The scripted program records its arguments
// and environment as lines starting with `arg ` and `env `, and the checks on secrets read those
// lines.
TEST(MountWorker, MountsWithSecretsOnlyInTheEnvironmentAndStopsForGood) {
    DriveComputer ada;
    ada.sign_in("ada@example.test", "tsl_secret_token");
    ada.drive.manager.start_mount("p:");

    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    const auto mounts = ada.mounts();
    ASSERT_EQ(mounts.size(), 1U);
    const auto& mount = mounts.front();
    // The exact count means that adding or dropping any option of the mount command fails here, so
    // the number has to be changed together with the command line.
    EXPECT_EQ(std::ranges::count_if(mount, [](const auto& line) { return line.starts_with("arg "); }), 19);
    EXPECT_TRUE(holds(mount, "env RCLONE_WEBDAV_PASS="));
    EXPECT_TRUE(holds(mount, "env RCLONE_WEBDAV_USER=ada@example.test"));
    EXPECT_FALSE(holds(ada.runs().front(), "tsl_secret_token")) << "the token goes through the input";
    EXPECT_FALSE(holds(mount, "tsl_secret_token"));
    // The password is taken from the recorded environment because the test cannot know it
    // beforehand. The assertion below has to come before `rc_password` is dereferenced, as a
    // missing line would leave it at the end.
    const auto rc_password =
        std::ranges::find_if(mount, [](const auto& line) { return line.starts_with("env RCLONE_RC_PASS="); });
    ASSERT_NE(rc_password, mount.end());
    const auto password = rc_password->substr(std::string_view("env RCLONE_RC_PASS=").size());
    EXPECT_EQ(password.size(), 48U);
    for (const auto& line : mount) {
        if (line.starts_with("arg ")) {
            // Searches within each argument, so a password joined to an option, as in
            // `--name=password`, would be caught as well.
            EXPECT_EQ(line.find(password), std::string::npos) << line;
        }
    }

    const auto pid = must(os::read_file(ada.pid_file()));
    EXPECT_FALSE(pid.empty());
    EXPECT_EQ(pid.find('\n'), std::string::npos);

    // Puts a notice in the tray first, so that finding none after the stop shows that the stop
    // took it away.
    ada.tray.set_tray_notice("Storage full: a.wav was not uploaded");
    ada.drive.manager.stop_for_good();
    EXPECT_EQ(ada.state(), MountState{idle});
    EXPECT_FALSE(os::exists(ada.pid_file()));
    EXPECT_FALSE(ada.letters.in_use('P')) << "the program has ended and its letter is free";
    EXPECT_EQ(ada.tray.notice(), std::nullopt);

    // The state is read without moving the clock: after `stop_for_good` a start has to leave the
    // drive idle, where the same call at the top of the test led to a mounted drive.
    ada.drive.manager.start_mount("P:");
    EXPECT_EQ(ada.state(), MountState{idle}) << "nothing starts after the exit has begun";
}

TEST(MountWorker, RetriesWithGrowingPausesWhileTheServiceCannotBeReached) {
    DriveComputer ada;
    ada.sign_in();
    // The real newline separates two commands of the script, while `\\n` stays as two characters,
    // so that the error text remains on one script line.
    ada.script("mount exit\nerrors Failed to create file system: dial tcp 127.0.0.1:1: connection refused\\n");
    ada.drive.manager.start_mount("P:");

    std::vector<Instant> launched;
    // Each round waits for exactly one more launch and notes the test clock's time. The pauses
    // between launches have to grow from at least 2 to at least 4 seconds, and no real time needs
    // to pass for them.
    for (std::size_t count = 1; count <= 3; ++count) {
        ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == count; }));
        launched.push_back(ada.clock.steady_now());
    }
    EXPECT_EQ(ada.state(), (MountState{connecting, drive::trouble::unreachable}));
    // Only the least is certain: noticing an exit takes polls too.
    EXPECT_GE(launched[1] - launched[0], 2s);
    EXPECT_GE(launched[2] - launched[1], 4s);

    // Nobody calls `start_mount` again here. The drive is still retrying, so its next launch picks
    // up the new script and mounts.
    ada.script("mount serve");
    EXPECT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
}

// Silently means that the state is `connecting` with no message beside it, unlike the unreachable
// service above. Waiting for the second launch makes sure that the first exit has been judged
// before the state is read.
TEST(MountWorker, AnExitThatNamesNothingKnownIsRetriedSilently) {
    DriveComputer ada;
    ada.sign_in();
    ada.script("mount exit\nerrors something odd, 403 Forbidden\\n");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == 2; }));
    EXPECT_EQ(ada.state(), MountState{connecting});
}

// Takes one unsent file through four runs. Only the first script writes it and only the last
// accepts uploads, so the content that arrives at the end must have been kept in the cache and
// handed on by the two runs between.
TEST(MountWorker, EveryRunUploadsWhatTheRunsBeforeItLeftWaiting) {
    DriveComputer ada;
    ada.sign_in();
    ada.script("mount serve\nuploads refuse\nwrite Songs/take.wav the only copy");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));

    // The service refuses uploads until the fourth run: a quit, a killed program and a settings change come between.
    ada.drive.manager.stop_mount();
    // There is no `write` here: a file that was written again would hide the loss of the first
    // one.
    ada.script("mount serve-until-told\nuploads refuse");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    // The program ends by itself, without the manager being asked to stop. The wait below needs
    // both conditions, because the state may still be that of the second run, and a third launch
    // alone does not mean that the drive is mounted.
    ada.tell_to_exit();
    ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == 3 && ada.state().is_mounted(); }));
    EXPECT_EQ(ada.uploaded("Songs/take.wav"), std::nullopt);

    ada.script("mount serve");
    ada.drive.manager.restart_if_active();
    ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == 4 && ada.state().is_mounted(); }));
    EXPECT_EQ(ada.uploaded("Songs/take.wav"), "the only copy");
    // The cache belongs to the account's address, and under its `vfs` folder just one folder may
    // remain after four runs.
    const auto cache = drive::account_cache_dir(drive::vfs_cache_root(ada.places), "ada@example.test");
    EXPECT_EQ(test::names_in(cache / "vfs").size(), 1U) << "the earlier runs' folders are cleared away";
}

// With a file still waiting, a start first runs the program's `rc` command, and `remote fail`
// makes that fail. The start must then be repeated with growing pauses instead of mounting, since
// a mount on a fresh cache would leave the waiting file behind.
TEST(MountWorker, AStartThatCannotTellWhereItsWaitingFilesGoIsRetriedSilentlyAndNeverGoesOnWithout) {
    DriveComputer ada;
    ada.sign_in();
    ada.script("mount serve\nuploads refuse\nwrite take.wav not uploaded");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    ada.drive.manager.stop_mount();

    ada.script("mount serve\nremote fail");
    ada.drive.manager.start_mount("P:");
    std::vector<Instant> asked;
    // Counts the `rc` runs and not the mounts, as the only mount so far is the one that wrote the
    // file.
    for (std::size_t count = 1; count <= 3; ++count) {
        ASSERT_TRUE(ada.advance_until([&] { return ada.runs_of("rc").size() == count; }));
        asked.push_back(ada.clock.steady_now());
    }
    EXPECT_EQ(ada.state(), MountState{connecting});
    EXPECT_EQ(ada.mounts().size(), 1U) << "no run starts on a fresh cache";
    EXPECT_GE(asked[1] - asked[0], 2s);
    EXPECT_GE(asked[2] - asked[1], 4s);

    // Once the question is answered, the retry that is already under way mounts and uploads the
    // file, without another start.
    ada.script("mount serve");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    EXPECT_EQ(ada.uploaded("take.wav"), "not uploaded");
}

// An account can be left by the user's sign-out or by the service's refusal of the sign-in. Both
// have to end alike: the waiting file in the music folder, one message, and no cache.
TEST(MountWorker, LeavingTheAccountPutsWhatWaitsForItsUploadWhereTheUserSeesIt) {
    for (const bool rejected : {false, true}) {
        SCOPED_TRACE(rejected ? "a rejected sign-in" : "a sign-out");
        DriveComputer ada;
        ada.sign_in();
        ada.script(rejected ? "mount serve-until-told\nuploads refuse\nwrite Songs/take.wav the only copy\n"
                              "errors Failed: 401 Unauthorized\\n"
                            : "mount serve\nuploads refuse\nwrite Songs/take.wav the only copy");
        ada.drive.manager.start_mount("P:");
        ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));

        if (rejected) {
            // The refusal comes only after the drive was mounted, so that the file is already
            // waiting in the cache when the sign-in is lost.
            ada.tell_to_exit();
            ASSERT_TRUE(ada.advance_until([&] { return ada.state() == MountState{signed_out}; }));
        } else {
            must(drive::sign_out_device(ada.drive));
        }
        // The state can change before the files have been moved, so the folder is looked at only
        // once the message is there.
        ASSERT_TRUE(ada.advance_until([&] { return ada.dialogs.messages.size() == 1; }));
        const auto rescued = test::names_in(os::music_folder(ada.places) / "Drive files not uploaded");
        // The rescued files lie in a folder of their own whose name the test does not fix. It
        // reads the name and then expects the path on the drive, `Songs/take.wav`, below it.
        ASSERT_EQ(rescued.size(), 1U);
        const auto folder = os::music_folder(ada.places) / "Drive files not uploaded" / rescued.front();
        EXPECT_EQ(contents_of(folder / "Songs" / "take.wav"), "the only copy");
        EXPECT_EQ(
            ada.dialogs.messages.all().front().text,
            formatted("A file on the drive had not been uploaded when this computer was signed out. It is kept in "
                      "{}.",
                      folder));
        // The files are moved out and not just copied: nothing of the account's cache stays
        // behind.
        EXPECT_FALSE(os::exists(drive::account_cache_dir(drive::vfs_cache_root(ada.places), "ada@example.test")));
    }
}

// `write` leaves a complete file in the cache, while `edit` leaves one of which only the changed
// start is here. One such partial file is enough to keep the whole cache, so even the complete
// `take.wav` is not moved to the music folder.
TEST(MountWorker, ASignOutKeepsTheCacheOfAFileThatIsPartlyOnTheServiceAlone) {
    DriveComputer ada;
    ada.sign_in();
    ada.script("mount serve\nuploads refuse\nwrite take.wav whole\nedit long-take.wav changed start");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));

    must(drive::sign_out_device(ada.drive));
    ASSERT_TRUE(ada.advance_until([&] { return ada.dialogs.messages.size() == 1; }));
    EXPECT_EQ(ada.dialogs.messages.all().front().text,
              "Files on the drive had not been uploaded when this computer was signed out, and parts of them are only "
              "on the service. They stay on this computer until ada@example.test signs in again.");
    EXPECT_EQ(test::names_in(os::music_folder(ada.places) / "Drive files not uploaded"), std::vector<std::string>{})
        << "no half of a file";

    // The cache is found by the account's address, so signing in again with the same one picks up
    // both files that were left waiting.
    ada.sign_in();
    ada.script("mount serve");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    EXPECT_EQ(ada.uploaded("long-take.wav"), "changed start") << "the next run uploads it, fetching the rest";
    EXPECT_EQ(ada.uploaded("take.wav"), "whole");
}

TEST(MountWorker, ARejectedSignInSignsTheComputerOut) {
    DriveComputer ada;
    ada.sign_in("ada@example.test", "tsl_ada");
    // Switched on beforehand, so that the missing login entry at the end shows that the sign-out
    // removed it.
    must(ada.start_at_login.set_autostart(true));
    ada.script("mount exit\nerrors Failed: 401 Unauthorized\\n");
    ada.drive.manager.start_mount("P:");

    ASSERT_TRUE(ada.advance_until([&] { return ada.state() == MountState{signed_out}; }));
    // The setup page gets a wait of its own, because the state may say `signed_out` before the
    // page is shown.
    ASSERT_TRUE(ada.advance_until([&] { return ada.pages.shown.size() == 1; }));
    EXPECT_EQ(must(ada.account.load_sign_in()), std::nullopt);
    EXPECT_FALSE(ada.login_entry.present);
    EXPECT_EQ(ada.mounts().size(), 1U);
}

// A refusal counts only against the sign-in that the program was started with. If that has been
// replaced meanwhile, the new token must stay stored and the drive must start on it without
// showing the setup page.
TEST(MountWorker, ARejectionOfAnOlderSignInStartsTheDriveAgainOnTheNewOne) {
    DriveComputer ada;
    ada.sign_in("ada@example.test", "tsl_old");
    ada.script("mount exit-when-told\nerrors Failed: 401 Unauthorized\\n");
    ada.drive.manager.start_mount("P:");
    // The first launch has to come before the new sign-in, otherwise the program would already run
    // with `tsl_new` and its refusal would rightly sign the computer out.
    ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == 1; }));

    ada.sign_in("ada@example.test", "tsl_new");
    // The script is changed before the program is told to exit, so that the launch that follows
    // serves instead of being refused too.
    ada.script("mount serve");
    ada.tell_to_exit();
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    EXPECT_EQ(ada.mounts().size(), 2U);
    EXPECT_EQ(must(ada.account.load_sign_in())->token, "tsl_new");
    EXPECT_EQ(ada.pages.shown.size(), 0U);
}

TEST(MountWorker, AStartWithoutSignInShowsTheSetupPageAndLaunchesNothing) {
    DriveComputer ada;
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state() == MountState{signed_out}; }));
    EXPECT_TRUE(ada.advance_until([&] { return ada.pages.shown.size() == 1; }));
    EXPECT_TRUE(ada.mounts().empty());
}

TEST(MountWorker, RefusesALetterInUseWithoutLaunching) {
    DriveComputer ada;
    ada.sign_in();
    // A root folder with a file in it makes the letter look taken, as if another drive were
    // already there.
    must(os::create_folders(ada.letters.root('P')));
    must(os::write_file(ada.letters.root('P') / "file", ""));
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().kind == failed; }));
    EXPECT_EQ(ada.state().message, "Drive letter P: is in use. Choose another letter.");
    EXPECT_TRUE(ada.mounts().empty());
}

// The program keeps running but the drive's root never becomes listable, so nothing except the
// time limit can end the start.
TEST(MountWorker, GivesUpWhenTheDriveDoesNotAppearWithinHalfAMinute) {
    DriveComputer ada;
    ada.sign_in();
    ada.letters.listable = false;
    ada.script("mount exit-when-told");
    ada.drive.manager.start_mount("P:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().kind == failed; }));
    EXPECT_EQ(ada.state().message, drive::trouble::not_started);
    // The failure may be shown before the program has ended, so the removal of its pid file is
    // waited for separately.
    EXPECT_TRUE(ada.advance_until([&] { return !os::exists(ada.pid_file()); })) << "the program has been stopped";
}

// The second start comes before the clock has moved, and the later letter has to win: `Q:` is
// mounted and `P:` is left free.
TEST(MountWorker, TwoQuickStartsLeaveOneProgramRunning) {
    DriveComputer ada;
    ada.sign_in();
    ada.drive.manager.start_mount("P:");
    ada.drive.manager.start_mount("Q:");
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().is_mounted(); }));
    EXPECT_EQ(ada.drive.manager.active_location(), "Q:");
    EXPECT_TRUE(ada.letters.in_use('Q'));
    EXPECT_FALSE(ada.letters.in_use('P'));
}

// Whichever thread comes first switches the drive on and the other switches it off again, so the
// end is the same in either order, provided that the toggles do not mix.
TEST(MountWorker, TwoQuickTogglesLeaveTheDriveOffAndRememberThat) {
    DriveComputer ada;
    ada.sign_in();
    std::atomic<int> toggled = 0;
    {
        // The count goes up only after the toggle has returned. The clock has to be moved on this
        // thread meanwhile, and the block's end joins both threads before the results are read.
        std::jthread first([&] { drive::toggle_mount(ada.drive), ++toggled; });
        std::jthread second([&] { drive::toggle_mount(ada.drive), ++toggled; });
        EXPECT_TRUE(ada.advance_until([&] { return toggled == 2; })) << "a stop waits for the clock";
    }
    EXPECT_EQ(ada.state(), MountState{idle});
    EXPECT_TRUE(ada.settings.load_settings().dismounted);
    EXPECT_FALSE(ada.letters.in_use('P'));
    EXPECT_FALSE(os::exists(ada.pid_file()));
}

TEST(MountWorker, AStorageLimitReachesTheTrayAndOneDialogOfEachKind) {
    DriveComputer ada;
    ada.sign_in();
    const std::string full = "2026/01/01 ERROR : Songs/Demo/take 1.wav: Failed to copy: 507 Insufficient Storage";
    // Two files fail for the same reason. The tray ends on the later one, `take 2`, while the
    // single dialog names the first, `take 1`.
    ada.script("mount serve\nerrors " + full + "\\n" + replace_all(full, "take 1", "take 2") + "\\n");
    ada.drive.manager.start_mount("P:");

    ASSERT_TRUE(ada.advance_until([&] { return ada.tray.notices.size() >= 3; }));
    EXPECT_EQ(ada.tray.notice(), "Storage full: take 2.wav was not uploaded");
    ASSERT_TRUE(ada.advance_until([&] { return ada.dialogs.messages.size() == 1; }));
    EXPECT_EQ(ada.dialogs.messages.all().front().text,
              "Your Tessolar storage is full. take 1.wav was not uploaded. Open Tessolar to make room or to get more "
              "storage.");
}

}  // namespace
}  // namespace tessolar::test
