#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "config/config.h"
#include "link/listener.h"
#include "link/process_watcher.h"
#include "monitoring/crash_reports.h"
#include "os/credential_store.h"
#include "os/drive_letters.h"
#include "os/login_entry.h"
#include "os/places.h"
#include "os/window_system.h"

namespace tessolar::app {

/// How the process was started: all that the program takes from its command line and environment.
struct Launch {
    /// In UTF-8, the program's path first.
    std::vector<std::string> arguments;
    /// `TESSOLAR_ENGINE_ONE_SHOT`: run the set engine once for each command.
    bool engine_one_shot = false;
};

/// The computer that an application runs on: the real one from `Host`, or doubles. It all outlives the application.
struct Platform {
    const config::Config& config;
    const os::Places& places;
    const Launch& launch;
    Clock& clock;
    os::CredentialStore& credentials;
    os::LoginEntry& login_entry;
    os::WindowSystem& windows;
    /// The file names of the programs that run now, as Live's process watcher asks for them.
    link::ProgramList running_programs;
    /// Who holds the other end of a connection to the local link.
    link::PeerIdentity identify_peer;
    os::DriveLetters& drive_letters;
    monitoring::CrashReports& crash_reports;
};

}  // namespace tessolar::app
