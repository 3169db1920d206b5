/*
 * Prepares one run of rclone and starts it. The checks, the parameters and the cache's new name
 * are worked out first, without holding up other starts and stops. Moving the cache and starting
 * the program are left to a callback, which the manager runs in its turn and only if this start is
 * still current. A failure with a text for the user is a reason to give up, while trouble with the
 * cache fails in passing.
 */
#include "drive/launch.h"

#include <optional>
#include <string>
#include <utility>

#include "drive/cache.h"
#include "drive/limits.h"
#include "drive/location.h"
#include "drive/rclone/command.h"
#include "drive/troubles.h"

namespace tessolar::drive {

namespace {

Result<MountParams> mount_params(const Drive& drive, const Path& rclone, char letter,
                                 const settings::DeviceSignIn& sign_in) {
    TRY_ASSIGN(auto obscured_password, rclone_obscure(rclone, sign_in.token));
    auto rc = new_rc_endpoint();
    if (!rc) return fail(trouble::not_started);
    // The cache folder depends on the e-mail address, so another account's sign-in is given its
    // own folder.
    return MountParams{
        .origin = drive.config.web_app_origin,
        .user = sign_in.email,
        .obscured_password = std::move(obscured_password),
        .mount_point = drive.letters.mount_point(letter),
        .cache_dir = account_cache_dir(vfs_cache_root(drive.places), sign_in.email),
        .rc = *std::move(rc),
        .extra_authority = drive.config.extra_certificate_authority,
    };
}

/// The name under which the coming run will look for its cache, when an earlier run has left one to carry over.
Result<std::optional<std::string>, LaunchFailure> remote_name_to_carry_to(const MountParams& params,
                                                                          const os::Command& mount) {
    // Nothing to carry over is a success without a name, and the launch goes on. A name that
    // cannot be found out is a failure, since the run would then start beside the old cache.
    if (!has_earlier_cache(params.cache_dir)) return std::nullopt;
    auto name = rclone_remote_name(mount);
    if (!name) return fail_in_passing();
    return name;
}

}  // namespace

Result<Launch, LaunchFailure> launch_drive_program(Drive& drive, Generation generation, const Path& rclone,
                                                   std::string_view location, const settings::DeviceSignIn& sign_in) {
    TRY_ASSIGN(const char letter, check_mount_target(drive.letters, location));
    if (!drive.letters.driver_installed()) return fail(trouble::no_driver);

    TRY_ASSIGN(const auto params, mount_params(drive, rclone, letter, sign_in));
    const auto mount = rclone_mount_invocation(rclone, params);
    TRY_ASSIGN(const auto remote_name, remote_name_to_carry_to(params, mount));

    // Only now is it certain that no other run uses the cache.
    const auto spawn = [&]() -> Result<std::shared_ptr<DriveProcess>, LaunchFailure> {
        // The move comes before the spawn, so that the new run finds the earlier files under its
        // own name.
        if (remote_name && !carry_cache_over(drive.threads, params.cache_dir, *remote_name)) return fail_in_passing();
        // Clears a refusal that an earlier run reported. Done after the spawn, it could wipe out a
        // notice from the new run's LimitReader.
        drive.tray.set_tray_notice(std::nullopt);
        return DriveProcess::spawn_drive_program(drive.threads, mount, params.rc,
                                                 LimitReader{drive.threads, drive.tray, drive.dialogs, drive.pages});
    };
    // The letter was only looked at so far; the manager prepares it just before it calls spawn,
    // and releases it if spawn fails.
    TRY_ASSIGN(auto process, drive.manager.launch_if_current(generation, letter, spawn));
    return Launch{generation, letter, sign_in, std::move(process)};
}

}  // namespace tessolar::drive
