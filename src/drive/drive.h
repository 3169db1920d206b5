#pragma once

// The user's storage on the service as a drive, which rclone mounts over WebDAV.
//
//   actions   what the user and the application ask for; sign_in: how the drive follows the sign-in
//   manager   the state, and whose turn it is
//   worker    one thread a start: launches rclone, and again whenever it ends; launch: one such launch
//   watcher   one thread a mounted run: tells rclone what has changed on the service, read by change_feed
//   rclone/   its command line, process, remote control and output; limits: refused uploads in that output
//   location, cache   where the drive goes, and where rclone keeps its files

#include <mutex>
#include <string>

#include "base/clock.h"
#include "base/threads.h"
#include "config/config.h"
#include "desktop/dialogs.h"
#include "desktop/opener.h"
#include "desktop/pages.h"
#include "desktop/tray_texts.h"
#include "drive/manager.h"
#include "drive/worker.h"
#include "os/drive_letters.h"
#include "os/places.h"
#include "settings/account.h"
#include "settings/start_at_login.h"
#include "settings/store.h"

namespace tessolar::drive {

struct Drive {
    const config::Config& config;
    const os::Places& places;
    Clock& clock;
    Threads& threads;
    os::DriveLetters& letters;
    settings::Store& settings;
    settings::Account& account;
    settings::StartAtLogin& start_at_login;
    desktop::TrayTexts& tray;
    desktop::Dialogs& dialogs;
    desktop::Pages& pages;
    desktop::Opener& opener;

    MountManager manager{clock, tray, letters, places.data / "rclone.pid",
                         [this](Generation generation, const std::string& location) {
                             spawn_mount_worker(*this, generation, location);
                         }};

    /// Held from turning the drive on or off until the settings say the same, so that the next start of the
    /// application does what the user chose last. Taken before the manager's locks.
    std::mutex choice_lock{};
};

}  // namespace tessolar::drive
