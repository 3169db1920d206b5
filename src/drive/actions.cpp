/*
 * Starts, stops and moves the drive, keeping the mount manager and the saved settings in step.
 * Whatever changes the mount holds choice_lock from reading the state until it has acted, so that
 * two choices cannot interleave. Waiting for the connection happens outside that lock.
 */
#include "drive/actions.h"

#include <tuple>

#include "base/text.h"
#include "drive/cache.h"
#include "drive/location.h"
#include "drive/waits.h"

namespace tessolar::drive {

namespace {

using enum MountState::Kind;

constexpr Duration letter_release_limit = 5s;
constexpr Duration letter_release_step = 200ms;
constexpr Duration connect_limit = 45s;

std::optional<char> active_letter(const Drive& drive) {
    const auto letter = drive_letter_of(drive.manager.active_location().value_or(""));
    return letter ? std::optional(*letter) : std::nullopt;
}

// The caller holds choice_lock. Stopping comes before saving, so a failed save cannot keep the
// drive running.
Result<> turn_off(Drive& drive) {
    drive.manager.stop_mount();
    return drive.settings.set_dismounted();
}

Result<> turn_on(Drive& drive) {
    // Saved before the start: when this fails, the drive stays off.
    TRY(drive.settings.set_dismounted(false));
    drive.manager.start_mount(drive.settings.mount_location());
    return {};
}

Result<> move_to(Drive& drive, std::string_view wanted) {
    const std::scoped_lock choosing(drive.choice_lock);
    TRY_ASSIGN(const char letter, drive_letter_of(wanted));
    const std::string location{letter, ':'};
    const bool is_our_own = letter == active_letter(drive);
    // Checked before the stop, so that a refused location leaves the running drive untouched. The
    // drive's own letter skips the check, because the drive itself occupies it.
    if (!is_our_own) TRY(check_mount_target(drive.letters, location));

    drive.manager.stop_mount();
    if (is_our_own) {
        // The letter may stay in use for a moment after the stop. This looks every 200 ms for up
        // to 5 s, and the mount is then started even if the letter is still taken.
        wait_until(drive.clock, letter_release_limit, letter_release_step,
                   [&] { return !drive.letters.in_use(letter); });
    }
    TRY(drive.settings.set_mount_location(location));
    drive.manager.start_mount(location);
    return {};
}

/// A drive that the user has dismounted meanwhile has not failed.
Result<> outcome_of(const MountState& state) {
    if (state.kind == mounted || state.kind == idle) return {};
    return fail(mount_state_notice(state).value_or("The drive did not start. Try again."));
}

}  // namespace

void start_drive_at_launch(Drive& drive, bool signed_in) {
    sweep_trash_dirs(vfs_cache_root(drive.places));

    // Deleting gigabytes takes long enough for the user to have made a choice of their own.
    const std::scoped_lock choosing(drive.choice_lock);
    // Settings and state are read after the sweep and under the lock, so a dismount or a start
    // made meanwhile stands.
    if (!signed_in || drive.settings.load_settings().dismounted || drive.manager.mount_state().kind != idle) return;
    drive.manager.start_mount(drive.settings.mount_location());
}

Result<> mount_at_location(Drive& drive, std::string_view location) {
    if (!drive.account.counts_as_signed_in()) return outcome_of({signed_out});
    // Upper case lets "e:" match an active "E:" in move_to, which then treats it as the drive's
    // own letter.
    TRY(move_to(drive, to_ascii_upper(location)));
    // move_to has released choice_lock, so the user can dismount during this wait of up to 45 s.
    // The state is then idle, which outcome_of counts as success.
    return outcome_of(drive.manager.wait_while_connecting(connect_limit));
}

Result<> dismount_drive(Drive& drive) {
    const std::scoped_lock choosing(drive.choice_lock);
    return turn_off(drive);
}

void toggle_mount(Drive& drive) {
    const std::scoped_lock choosing(drive.choice_lock);
    if (drive.manager.mount_state().is_active()) {
        std::ignore = turn_off(drive);
    } else if (drive.account.counts_as_signed_in()) {
        std::ignore = turn_on(drive);
    } else {
        drive.pages.open_setup_page();
    }
}

Result<> open_drive_folder(Drive& drive, std::string_view sub_folder) {
    const auto letter = active_letter(drive);
    if (!letter || !drive.manager.mount_state().is_mounted()) return {};

    auto folder = drive.letters.root(*letter);
    // The sub-folder must be relative: appending an absolute path would replace the drive's root.
    if (!sub_folder.empty()) folder /= to_path(sub_folder);
    if (!drive.opener.open_path(folder)) return fail("Could not open the folder.");
    return {};
}

}  // namespace tessolar::drive
