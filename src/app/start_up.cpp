/*
 * Brings the program up in two stages around the main window. The first reads the settings and
 * sign-in, mends the projects and opens the window; the second builds the tray and starts the
 * background work. The values read in the first are handed to the second, and a failure to create
 * the window or the tray ends that stage at once.
 */
#include "app/start_up.h"

#include <algorithm>
#include <string>

#include "app/modules.h"
#include "app/routes.h"
#include "app/share_links.h"
#include "collab/drafts/save_hook.h"
#include "collab/drafts/uploader.h"
#include "collab/kept/before_switch.h"
#include "collab/project/list.h"
#include "collab/status/poll.h"
#include "drive/actions.h"
#include "link/listener.h"
#include "live/session/leave.h"
#include "live/session/steer.h"
#include "live/session/work_record.h"

namespace tessolar::app {

namespace {

struct FirstPage {
    std::string route;
    bool visible = true;
};

// The order of the tests decides. Signed out, the setup page shows whatever the arguments are, and
// a link is dropped. Signed in, the program's path plus a share link gives that project's page,
// visible. Only the home page can start hidden, when the autostart argument is among the
// arguments.
FirstPage first_page(const std::vector<std::string>& arguments, bool signed_in) {
    if (!signed_in) return {std::string(routes::setup)};
    if (const auto project_id = linked_project(arguments)) return {routes::shared_project(*project_id)};

    const bool started_at_login = std::ranges::find(arguments, settings::autostart_argument) != arguments.end();
    return {std::string(routes::home), !started_at_login};
}

// The handlers refer to `app` and copy nothing from it, so the link must not call them once the
// modules are gone.
link::LinkHandlers link_handlers(Modules& app) {
    return {
        .status_changed = [&app] { live::end_session_on_link_change(app.live); },
        .saved = [&app](const Path& set, const auto& uids,
                        const auto& written_over) { collab::on_set_saved(app.collab, set, uids, written_over); },
        .session_state = [&app](const json::Value& report) { live::apply_session_state(app.live, report); },
        .pointer = [&app](const json::Value& message) { app.overlay.pointers.store_peer_pointer(message); },
    };
}

/// What the end of the program cut off is taken back before anything uses a project again. Live may still hold a set
/// that an earlier run wrote over, so the record of our writes goes on.
void mend_cut_off_work(Modules& app) {
    app.link.own_writes.keep_in(app.places.data / "own-writes.json");
    for (const auto& project : collab::read_projects(app.collab)) {
        collab::take_back_cut_off_switches(project.folder);
        live::close_unended_live_work(project.folder);
    }
}

void start_background_work(Modules& app, const settings::Settings& stored, bool signed_in) {
    app.threads.spawn("script update", [&app] { app.script_installer.update_live_script_at_launch(); });
    link::start_live_link_threads(app.link, app.config.link_port, link_handlers(app), app.platform.running_programs,
                                  app.platform.identify_peer);
    collab::start_draft_uploader(app.collab);
    collab::start_status_poll(app.collab);
    overlay::start_overlay_threads(app.overlay, app.threads);
    // A signed-out start does not apply the stored choice.
    if (signed_in) app.start_at_login.sync_autostart(stored.autostart);
    app.updates.start_update_loop(app.clock);
    app.threads.spawn("autosave", [&app] { live::autosave_loop(app.live.autosave, app.clock); });
    // `signed_in` is captured by value because this function may have returned before the thread
    // reads it.
    app.threads.spawn("drive start", [&app, signed_in] { drive::start_drive_at_launch(app.drive, signed_in); });
}

}  // namespace

Result<StartValues> open_main_window(Modules& app) {
    // The sign-in is read once, so the choice of page and the background work go by the same
    // answer even if the account changes in between.
    StartValues start{.stored = app.settings.load_settings(), .signed_in = app.account.counts_as_signed_in()};
    const auto page = first_page(app.platform.launch.arguments, start.signed_in);

    // The page may invoke commands as soon as it runs, before the rest of the start.
    mend_cut_off_work(app);
    TRY(app.pages.create_main_window(page.route, page.visible));
    return start;
}

Result<> finish_start_up(Modules& app, const StartValues& start) {
    // First, so that a tray that cannot be built ends the start before any of the background
    // threads below runs.
    TRY(app.tray.build_tray());
    app.crash_reports.start_session();
    start_background_work(app, start.stored, start.signed_in);
    return {};
}

}  // namespace tessolar::app
