#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/threads.h"
#include "config/config.h"
#include "desktop/dialogs.h"
#include "updater/releases.h"

namespace tessolar::updater {

/// What an update asks of the application. Each is called on the thread that runs the check.
struct Handover {
    /// Returns when they have ended; they are not started again.
    std::function<void()> stop_drive_and_engine;
    /// The installer runs, and needs this process out of its way.
    std::function<void()> exit;
    std::function<void()> restart;
};

/// Looks for a newer release, and installs it when the user agrees. One check runs at a time.
class UpdateFlow {
public:
    /// A silent check speaks up only when an update is ready; an interactive one always tells how it went.
    enum class Check { silent, interactive };

    /// The installer is put into a folder inside `local_data`.
    UpdateFlow(const config::Config& config, const std::filesystem::path& local_data, desktop::Dialogs& dialogs,
               Threads& threads, Handover handover);

    /// Starts the thread that checks silently: after a minute, and then six hours after the end of each check.
    void start_update_loop(Clock& clock);
    /// Runs an interactive check on a thread of its own.
    void spawn_update_check();
    /// Blocks on the network and on dialogs. False, having done nothing, while another check runs, and once one has
    /// handed over.
    bool run_update_check(Check check);

private:
    [[nodiscard]] bool offer(const Update& update);
    void install(const Update& update, const Path& installer);
    void show_update_message(std::string text, desktop::MessageKind kind);

    const config::Config& config_;
    std::filesystem::path installer_folder_;
    desktop::Dialogs& dialogs_;
    Threads& threads_;
    Handover handover_;
    Releases releases_;
    std::atomic<bool> update_running_ = false;
};

}  // namespace tessolar::updater
