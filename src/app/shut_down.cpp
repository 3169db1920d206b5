/*
 * Stops the drive and engine before the rest goes, on whichever way the program ends: quit, update
 * or the end of the main thread.
 */
#include "app/shut_down.h"

#include "app/modules.h"
#include "base/scope_exit.h"
#include "live/session/leave.h"

namespace tessolar::app {

void stop_drive_and_engine(Modules& app) {
    app.exiting = true;
    app.drive.manager.stop_for_good();
    app.engine.stop_engine();
}

void quit_app(Modules& app) {
    app.threads.spawn("quit", [&app] {
        // Runs when the task's scope ends, even by an exception, so a failed stop still ends the
        // loop.
        const ScopeExit exit([&app] { app.loop.exit(); });
        stop_drive_and_engine(app);
    });
}

updater::Handover update_handover(Modules& app) {
    return {
        .stop_drive_and_engine = [&app] { stop_drive_and_engine(app); },
        .exit = [&app] { app.loop.exit(); },
        .restart =
            [&app] {
                app.restart_wanted = true;
                app.loop.exit();
            },
    };
}

void shut_down(Modules& app) {
    app.loop.close();
    live::end_live_work_at_quit(app.live);
    // Repeats the stop after `quit_app`, and covers a loop that ended without it.
    stop_drive_and_engine(app);
    app.threads.stop_and_join();
    app.crash_reports.close_crash_reports();
}

}  // namespace tessolar::app
