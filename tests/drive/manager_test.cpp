// The drive's state and whose turn it is, with a worker that only takes note of its start.

#include <gtest/gtest.h>

#include "base/guarded.h"
#include "base/support/test_clock.h"
#include "desktop/support/recording_tray_texts.h"
#include "drive/manager.h"
#include "os/support/fake_drive_letters.h"
#include "os/support/temp_folder.h"

namespace tessolar::drive {
namespace {

using enum MountState::Kind;

// A manager among doubles. Members are made in the order they stand in, so `manager` comes last:
// it is built from those above it, and its callback writes to `starts`.
struct Manager {
    test::TempFolder folder;
    test::TestClock clock;
    test::RecordingTrayTexts tray;
    test::FakeDriveLetters letters{folder.path() / "drives"};
    Guarded<std::vector<std::pair<Generation, std::string>>> starts;
    // Since the callback mounts nothing, a test plays the worker's part itself, by reporting
    // through `set_state_if_current` with the generation noted here.
    MountManager manager{clock, tray, letters, folder.path() / "rclone.pid",
                         [this](Generation generation, const std::string& location) {
                             starts.lock()->emplace_back(generation, location);
                         }};

    // Needs an earlier start, because `back` has no meaning on an empty vector.
    [[nodiscard]] Generation last_start() const { return starts.copy().back().first; }
};

TEST(MountManager, EveryStopRetiresTheEarlierStarts) {
    Manager drive;
    drive.manager.start_mount("P:");
    const auto first = drive.last_start();
    EXPECT_EQ(drive.manager.mount_state(), MountState{connecting});
    EXPECT_EQ(drive.manager.active_location(), "P:");

    // No stop is called in between: the second start by itself retires the first generation.
    drive.manager.start_mount("Q:");
    EXPECT_FALSE(drive.manager.is_current(first));
    // A late report from the retired worker is refused, and the state of the new start stays as it
    // was.
    EXPECT_FALSE(drive.manager.set_state_if_current(first, {failed, "late"}));
    EXPECT_EQ(drive.manager.mount_state(), MountState{connecting});

    // Taken before the outdated stop, so that a refresh caused by it would show.
    const int refreshes = drive.tray.refreshes;
    EXPECT_FALSE(drive.manager.stop_if_current(first, {signed_out}));
    EXPECT_EQ(drive.tray.refreshes, refreshes) << "a superseded stop changes nothing";

    const auto second = drive.last_start();
    EXPECT_TRUE(drive.manager.set_state_if_current(second, {mounted}));
    EXPECT_EQ(drive.manager.active_location(), "Q:");

    // Gives the stop a notice to clear. Without it the check below would prove nothing, since
    // `notice` is also empty when none was ever set.
    drive.tray.set_tray_notice("Storage full: a was not uploaded");
    drive.manager.stop_mount();
    EXPECT_FALSE(drive.manager.is_current(second));
    EXPECT_EQ(drive.manager.mount_state(), MountState{idle});
    EXPECT_EQ(drive.manager.active_location(), std::nullopt);
    EXPECT_EQ(drive.tray.notice(), std::nullopt);
    EXPECT_GT(drive.tray.refreshes, refreshes);
}

TEST(MountManager, RestartsOnlyADriveThatIsUpOrOnItsWay) {
    Manager drive;
    // An idle drive has no location to start again.
    drive.manager.restart_if_active();
    EXPECT_TRUE(drive.starts.copy().empty());

    drive.manager.start_mount("P:");
    drive.manager.restart_if_active();
    // One entry from the start and one from the restart, which goes through the same callback with
    // the same location.
    EXPECT_EQ(drive.starts.copy().size(), 2U);
    EXPECT_EQ(drive.starts.copy().back().second, "P:");

    // A failed drive is neither up nor on its way, so the count stays at 2.
    EXPECT_TRUE(drive.manager.set_state_if_current(drive.last_start(), {failed, "The drive did not start."}));
    drive.manager.restart_if_active();
    EXPECT_EQ(drive.starts.copy().size(), 2U);
}

TEST(MountManager, NothingStartsOnceTheExitHasBegun) {
    Manager drive;
    drive.manager.stop_for_good();
    // Taken after the stop, so that the one refresh counted below belongs to the refused start
    // alone.
    const int refreshes = drive.tray.refreshes;
    drive.manager.start_mount("P:");
    EXPECT_TRUE(drive.starts.copy().empty());
    EXPECT_EQ(drive.manager.mount_state(), MountState{idle});
    EXPECT_EQ(drive.tray.refreshes, refreshes + 1);
}

TEST(MountManager, AWaitForTheMountEndsAtTheFirstNews) {
    Manager drive;
    drive.manager.start_mount("P:");
    // No report arrives, so the state comes back unchanged when the 45 s are over.
    EXPECT_EQ(drive.manager.wait_while_connecting(45s), MountState{connecting}) << "the limit has passed";

    // The kind is still `connecting`; the new message alone counts as news and ends the wait.
    drive.manager.set_state_if_current(drive.last_start(), {connecting, "Cannot reach Tessolar. Retrying."});
    const auto before = drive.clock.steady_now();
    EXPECT_EQ(drive.manager.wait_while_connecting(45s).message, "Cannot reach Tessolar. Retrying.");
    // The clock stands where it stood, so the wait returned without using up its limit.
    EXPECT_EQ(drive.clock.steady_now(), before);
}

TEST(MountState, LabelsAndNotices) {
    // The second argument tells the two idle cases apart: true gives "Not mounted", false "Signed
    // out".
    EXPECT_EQ(mount_state_label({idle}, true), "Not mounted");
    EXPECT_EQ(mount_state_label({idle}, false), "Signed out");
    EXPECT_EQ(mount_state_label({connecting}, true), "Connecting\u2026");
    // A message takes the place of the standing label.
    EXPECT_EQ(mount_state_label({connecting, "Cannot reach Tessolar. Retrying."}, true),
              "Cannot reach Tessolar. Retrying.");
    EXPECT_EQ(mount_state_label({mounted}, true), "Mounted");
    EXPECT_EQ(mount_state_label({signed_out}, true), "Signed out");
    EXPECT_EQ(mount_state_label({failed, "No."}, true), "No.");

    // An idle drive gives no notice, a mounted one passes its message on, and a signed-out one has
    // a text even without a message.
    EXPECT_EQ(mount_state_notice({idle}), std::nullopt);
    EXPECT_EQ(mount_state_notice({mounted, "Blocked."}), "Blocked.");
    EXPECT_EQ(mount_state_notice({signed_out}), "This computer was signed out. Sign in again.");
}

}  // namespace
}  // namespace tessolar::drive
