#include "app/host.h"

#include <string>
#include <utility>

#include "os/environment.h"
#include "os/running_programs.h"
#include "os/tcp_peer.h"
#include "settings/settings.h"
#include "settings/start_at_login.h"

namespace tessolar::app {

namespace {

Launch read_launch(int argc, char** argv) {
    return {
        .arguments = os::launch_arguments(argc, argv),
        .engine_one_shot = os::environment_variable("TESSOLAR_ENGINE_ONE_SHOT").has_value(),
    };
}

std::unique_ptr<os::LoginEntry> login_entry_for(const os::Places& places) {
    return os::system_login_entry(
        {std::string(config::app_name), places.program, std::string(settings::autostart_argument)},
        places.config.parent_path());
}

}  // namespace

struct Host::Parts {
    config::Config config;
    Launch launch;
    os::Places places = os::discover_places(config::identifier, config::app_name);
    SystemClock clock;
    std::unique_ptr<os::CredentialStore> credentials = os::system_credential_store(config::app_name);
    std::unique_ptr<os::LoginEntry> login_entry = login_entry_for(places);
    std::unique_ptr<os::WindowSystem> windows = os::open_window_system();
    std::unique_ptr<os::DriveLetters> drive_letters = os::system_drive_letters(places);
    monitoring::CrashReports crash_reports{config, places.local_data, clock,
                                           settings::read_crash_report_consent(places.config)};
};

Host::Host(config::Config config, int argc, char** argv)
    : parts_(new Parts{.config = std::move(config), .launch = read_launch(argc, argv)}) {
    parts_->crash_reports.init_crash_reports();
    if (os::environment_variable("TESSOLAR_SENTRY_TEST")) parts_->crash_reports.capture_test_error();
}

Host::~Host() = default;

Platform Host::platform() {
    return {
        .config = parts_->config,
        .places = parts_->places,
        .launch = parts_->launch,
        .clock = parts_->clock,
        .credentials = *parts_->credentials,
        .login_entry = *parts_->login_entry,
        .windows = *parts_->windows,
        .running_programs = os::running_programs,
        .identify_peer = os::loopback_peer,
        .drive_letters = *parts_->drive_letters,
        .crash_reports = parts_->crash_reports,
    };
}

}  // namespace tessolar::app
