/*
 * Takes an update from the check through the download and the user's consent to the running
 * installer. Silent checks from the loop and interactive ones meet in `run_update_check`, where an
 * atomic flag lets one through at a time. Once the user agrees, the drive and the engine are
 * stopped for good, so `install` ends by asking for an exit or, unless a quit is under way, a
 * restart.
 */
#include "updater/update_flow.h"

#include <utility>

#include "base/diagnostics.h"
#include "base/scope_exit.h"
#include "base/stop.h"
#include "os/temporary.h"
#include "updater/installer.h"

namespace tessolar::updater {

namespace {

using desktop::MessageKind;

constexpr Duration first_check_after = 60s;
constexpr Duration between_checks = 6h;
constexpr const char* dialog_title = "Update Tessolar";

}  // namespace

UpdateFlow::UpdateFlow(const config::Config& config, const std::filesystem::path& local_data, desktop::Dialogs& dialogs,
                       Threads& threads, Handover handover)
    : config_(config),
      installer_folder_(local_data / "update"),
      dialogs_(dialogs),
      threads_(threads),
      handover_(std::move(handover)),
      releases_(config) {}

void UpdateFlow::start_update_loop(Clock& clock) {
    // The thread keeps using `this` and `clock`, so both must outlive it.
    threads_.spawn("update loop", [this, &clock] {
        bool has_waited = false;
        run_steps(clock, [&] {
            // The first step only waits, so that no check runs in the first minute.
            if (!std::exchange(has_waited, true)) return first_check_after;
            threads_.run_guarded("update check", [this] { run_update_check(Check::silent); });
            return between_checks;
        });
    });
}

void UpdateFlow::spawn_update_check() {
    threads_.spawn("update check", [this] { run_update_check(Check::interactive); });
}

bool UpdateFlow::run_update_check(Check check) {
    // Setting and testing the flag in one step means that of two simultaneous callers only one
    // sees false and goes on.
    if (update_running_.exchange(true)) return false;
    // Clears the flag on each way out, an exception included, unless it is dismissed below.
    ScopeExit allow_next_check([this] { update_running_ = false; });
    const auto tell = [&](std::string text, MessageKind kind = MessageKind::information) {
        if (check == Check::interactive) show_update_message(std::move(text), kind);
    };

    // The installer of the last update has done its work.
    os::discard(installer_folder_);

    const auto found = releases_.check();
    if (!found) {
        diagnose("[update] no check: {}", found.error());
        tell("Tessolar could not check for updates. Check your internet connection, then try again.");
    } else if (const auto& update = *found; !update) {
        tell(formatted("Tessolar {} is the newest version.", config_.version));
    } else if (const auto installer = fetch_installer(releases_, *update, config_.update_public_key, installer_folder_);
               !installer) {
        diagnose("[update] {} is not offered: {}", update->version, installer.error());
        tell(formatted("Tessolar {} could not be downloaded. Check your internet connection, then try again.",
                       update->version),
             MessageKind::warning);
    } else if (offer(*update)) {
        // From here the flag stays set, even when the installation fails. Another check would
        // otherwise discard the folder from which the installer is running.
        allow_next_check.dismiss();
        install(*update, *installer);
    } else {
        // After "Later" the download is dropped, so a later check has to fetch it again before it
        // can ask again.
        os::discard(installer_folder_);
    }
    return true;
}

bool UpdateFlow::offer(const Update& update) {
    return dialogs_.show_message({
        .title = dialog_title,
        .text = formatted("Tessolar {} is ready to install. The drive disconnects for a moment while the app restarts.",
                          update.version),
        .accept_label = "Restart now",
        .cancel_label = "Later",
    });
}

void UpdateFlow::install(const Update& update, const Path& installer) {
    handover_.stop_drive_and_engine();
    const auto started = start_installer(installer, update, config_.update_public_key);
    if (started) {
        handover_.exit();
        return;
    }
    // The installer did not start, so nothing needs its folder any more.
    os::discard(installer_folder_);

    const auto hint = formatted("Download it from {} and replace the app.", config_.download_page);
    // Shown after a silent check as well, since the user has agreed to this update, and before the
    // restart, which ends this process.
    show_update_message(
        formatted("Tessolar {} could not be installed. {}\n\n({})", update.version, hint, started.error()),
        MessageKind::warning);
    // Only a new process can start the drive and the engine again, unless the user has quit meanwhile.
    if (!stop_requested()) handover_.restart();
}

void UpdateFlow::show_update_message(std::string text, MessageKind kind) {
    dialogs_.show_message({.title = dialog_title, .text = std::move(text), .kind = kind});
}

}  // namespace tessolar::updater
