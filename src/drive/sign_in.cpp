/*
 * Carries a change of the computer's sign-in over to the drive, its cache, the tray and the start
 * at login. Both ways of signing out stop the drive first, then remove the sign-in, and only then
 * deal with the cache through `leave_account`. Files that were never uploaded are copied to a
 * folder of the user's before the cache is purged; if that fails or some are incomplete, the cache
 * stays. The removal and the cache work run under `choice_lock`.
 */
#include "drive/sign_in.h"

#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/format.h"
#include "base/stamps.h"
#include "drive/cache.h"
#include "os/places.h"
#include "os/temporary.h"

namespace tessolar::drive {

namespace {

/// Tells the user without keeping the thread that signs out waiting.
void tell(Drive& drive, desktop::Message message, std::optional<Path> folder = std::nullopt) {
    // The thread takes the message and folder with it but only refers to `drive`, which therefore
    // has to outlive it.
    drive.threads.spawn("drive rescue dialog", [&drive, message = std::move(message), folder = std::move(folder)] {
        // The folder opens only when the user accepts the message and a folder was given; the
        // warnings about a cache that stays give none.
        if (drive.dialogs.show_message(message) && folder) std::ignore = drive.opener.open_path(*folder);
    });
}

std::string rescued_text(std::size_t count, const Path& folder) {
    if (count == 1) {
        return formatted(
            "A file on the drive had not been uploaded when this computer was signed out. It is kept in {}.", folder);
    }
    return formatted(
        "{} files on the drive had not been uploaded when this computer was signed out. They are kept in {}.", count,
        folder);
}

desktop::Message files_not_uploaded(std::string text) {
    return {.title = "Files not uploaded", .text = std::move(text), .kind = desktop::MessageKind::warning};
}

/// Throws the account's cache away, once whatever in it is on no other place is where the user can find it. A cache
/// of which that cannot be done stays, and the next sign-in of the account uploads what it holds.
void throw_cache_away(Drive& drive, std::string_view email) {
    const auto root = vfs_cache_root(drive.places);
    // Each rescue gets a folder named by a new stamp. It is held as a temporary one until `keep`,
    // which is reached only when nothing had to be left behind.
    auto folder = os::Temporary::folder(os::music_folder(drive.places) / "Drive files not uploaded" /
                                        to_path(Stamps(drive.clock).next_stamp()));
    const auto rescued = rescue_pending_uploads(account_cache_dir(root, email), folder.path());
    if (!rescued) {
        return tell(drive,
                    files_not_uploaded(formatted("Files on the drive that had not been uploaded could not be put "
                                                 "aside ({}). They stay on this computer until {} signs in again.",
                                                 rescued.error().text, email)));
    }
    // One file that could not be copied whole is enough to keep the entire cache, including the
    // files that were copied.
    if (rescued->left > 0) {
        return tell(drive,
                    files_not_uploaded(formatted("Files on the drive had not been uploaded when this computer was "
                                                 "signed out, and parts of them are only on the service. They stay "
                                                 "on this computer until {} signs in again.",
                                                 email)));
    }
    // The order matters: the copies have to be kept before the purge, which removes the cache they
    // came from.
    folder.keep();
    purge_account_cache(drive.threads, root, email);
    if (rescued->copied == 0) return;
    auto message = files_not_uploaded(rescued_text(rescued->copied, folder.path()));
    message.accept_label = "Show the files";
    message.cancel_label = "Close";
    tell(drive, std::move(message), folder.path());
}

/// What goes with a sign-in once it has been removed.
void leave_account(Drive& drive, const std::optional<std::string>& email) {
    // Without an address there is no telling which cache belongs to the account, so none is
    // touched. The start at login is turned off either way.
    if (email) throw_cache_away(drive, *email);
    drive.start_at_login.disable_autostart();
}

}  // namespace

// A drive that stands at `signed_out` is handled first, whether or not the sign-in changed. An
// unchanged sign-in leaves a running drive alone and only refreshes the tray.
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
    // Stopped before the cache is looked at, so that rclone does not change files while they are
    // copied or purged.
    drive.manager.stop_mount();
    // If the sign-in cannot be removed, this returns with the drive stopped and the cache
    // untouched.
    TRY_ASSIGN(const auto email, drive.account.remove_sign_in());
    leave_account(drive, email);
    drive.tray.post_tray_refresh();
    return drive.settings.set_dismounted();
}

void handle_drive_sign_in_rejected(Drive& drive, Generation generation, const std::optional<std::string>& token) {
    if (!drive.manager.stop_if_current(generation, {MountState::Kind::signed_out})) return;

    // So that no start can take up the cache while it is thrown away.
    const std::scoped_lock choosing(drive.choice_lock);
    // This can end in three ways. A newer sign-in is stored: nothing is removed and the drive may
    // start again. The refused one is removed: its account is left. The removal fails: the cache
    // and the start at login stay as they are, but the setup page opens all the same.
    const auto outcome = drive.account.remove_rejected_sign_in(token);
    if (outcome && !outcome->removed) {
        // A drive that the user has taken down stays down, even though the newer sign-in could run
        // it.
        if (!drive.settings.load_settings().dismounted) drive.manager.start_mount(drive.settings.mount_location());
        return;
    }
    if (outcome) leave_account(drive, outcome->email);
    drive.tray.post_tray_refresh();
    drive.pages.open_setup_page();
}

}  // namespace tessolar::drive
