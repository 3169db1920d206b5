#pragma once

#include <atomic>
#include <functional>

#include "app/closable_loop.h"
#include "app/main_pages.h"
#include "app/page_events.h"
#include "app/panel_mode.h"
#include "app/permissions.h"
#include "app/platform.h"
#include "app/shut_down.h"
#include "app/tray.h"
#include "base/threads.h"
#include "collab/collab.h"
#include "commands/table.h"
#include "desktop/toolkit.h"
#include "drive/drive.h"
#include "engine/engine.h"
#include "link/live_link.h"
#include "live/live.h"
#include "live/script/installer.h"
#include "overlay/overlay.h"
#include "settings/account.h"
#include "settings/start_at_login.h"
#include "settings/store.h"
#include "updater/update_flow.h"

namespace tessolar::app {

/// Every module of one computer, each built from what stands above it. Only src/app sees them all: a module gets
/// references to just what it uses. Their threads have ended before any of them is destroyed (see `shut_down`).
///
/// Commands are added in command_wiring.cpp, threads are started in start_up.cpp and stopped in shut_down.cpp.
struct Modules {
    Modules(const Platform& on_platform, const desktop::Toolkit& with_toolkit);

    const Platform platform;
    const desktop::Toolkit toolkit;
    const config::Config& config = platform.config;
    const os::Places& places = platform.places;
    Clock& clock = platform.clock;
    monitoring::CrashReports& crash_reports = platform.crash_reports;

    Threads threads{std::bind_front(&monitoring::CrashReports::capture_fault, &crash_reports)};
    ClosableLoop loop{toolkit.loop};
    std::atomic<bool> restart_wanted = false;
    /// Set once the program is on its way out, by Quit or for an update.
    std::atomic<bool> exiting = false;

    // What is kept between runs
    settings::Store settings{places.config};
    settings::Account account{settings, platform.credentials};
    settings::StartAtLogin start_at_login{settings, platform.login_entry};

    // What the user sees
    PageEvents events{loop};
    MainPages pages{loop, toolkit.main_window, config.web_app_origin};
    PanelMode panel{toolkit.main_window};
    Tray tray{loop, toolkit.tray, account, [this] { return drive.manager.mount_state(); }};

    // The network drive
    drive::Drive drive{.config = config,
                       .places = places,
                       .clock = clock,
                       .threads = threads,
                       .letters = platform.drive_letters,
                       .settings = settings,
                       .account = account,
                       .start_at_login = start_at_login,
                       .tray = tray,
                       .dialogs = toolkit.dialogs,
                       .pages = pages,
                       .opener = toolkit.opener};

    // Shared projects
    engine::Engine engine{{.program_folder = places.program_folder, .one_shot = platform.launch.engine_one_shot},
                          clock};
    link::LiveLink link{.clock = clock, .threads = threads, .events = events, .opener = toolkit.opener};
    collab::Collab collab{.places = places,
                          .clock = clock,
                          .threads = threads,
                          .settings = settings,
                          .service = {config, account},
                          .engine = engine,
                          .link = link,
                          .events = events,
                          .tray = tray};

    // Live
    live::ScriptInstaller script_installer{places, settings};
    live::Live live{collab, platform.windows};
    overlay::Overlay overlay{.clock = clock,
                             .settings = settings,
                             .session = live.session,
                             .link = link,
                             .windows = platform.windows,
                             .window = toolkit.overlay_window};

    // Keeping the program itself current
    updater::UpdateFlow updates{config, places.local_data, toolkit.dialogs, threads, update_handover(*this)};

    // The way in from the web application
    PermissionTable permissions{config.web_app_origin};
    commands::Table commands{threads, loop};
};

}  // namespace tessolar::app
