#include "drive/sign_in.h"

#include "drive/cache.h"

namespace tessolar::drive {

namespace {

/// What goes with a sign-in once it has been removed.
void leave_account(Drive& drive, const std::optional<std::string>& email) {
    if (email) purge_account_cache(drive.threads, vfs_cache_root(drive.places), *email);
    drive.start_at_login.disable_autostart();
}

void start_again_unless_dismounted(Drive& drive) {
    const std::scoped_lock choosing(drive.choice_lock);
    if (!drive.settings.load_settings().dismounted) drive.manager.start_mount(drive.settings.mount_location());
}

}  // namespace

void follow_new_sign_in(Drive& drive, bool changed) {
    if (drive.manager.mount_state().kind == MountState::Kind::signed_out) {
        drive.manager.stop_mount();
    } else if (changed) {
        drive.manager.restart_if_active();
    } else {
        drive.tray.post_tray_refresh();
    }
}

Result<> sign_out_device(Drive& drive) {
    const std::scoped_lock choosing(drive.choice_lock);
    drive.manager.stop_mount();
    TRY_ASSIGN(const auto email, drive.account.remove_sign_in());
    leave_account(drive, email);
    drive.tray.post_tray_refresh();
    return drive.settings.set_dismounted();
}

void handle_drive_sign_in_rejected(Drive& drive, Generation generation, const std::optional<std::string>& token) {
    if (!drive.manager.stop_if_current(generation, {MountState::Kind::signed_out})) return;

    const auto outcome = drive.account.remove_rejected_sign_in(token);
    if (outcome && !outcome->removed) return start_again_unless_dismounted(drive);
    if (outcome) leave_account(drive, outcome->email);
    drive.tray.post_tray_refresh();
    drive.pages.open_setup_page();
}

}  // namespace tessolar::drive
