/*
 * Maps the id of a chosen menu item to its action, one test per id; an id without a test here,
 * such as that of the status line, does nothing.
 */
#include "app/tray_actions.h"

#include <tuple>

#include "app/modules.h"
#include "app/shut_down.h"
#include "app/tray_menu.h"
#include "drive/actions.h"

namespace tessolar::app {

namespace {

/// A menu has no place for a failure's text.
void open_drive_folder(Modules& app, std::string_view sub_folder) {
    std::ignore = drive::open_drive_folder(app.drive, sub_folder);
}

}  // namespace

void run_tray_action(Modules& app, std::string_view id) {
    // The notice and the shared projects' status have no page of their own here and open the
    // application's page.
    if (id == tray_item::limit || id == tray_item::collab || id == tray_item::open_app) app.pages.show_app_page();
    if (id == tray_item::open_folder) open_drive_folder(app, "");
    if (id == tray_item::open_inbox) open_drive_folder(app, "Inbox");
    // Runs on its own thread, because mounting or dismounting may take long.
    if (id == tray_item::toggle_mount) app.threads.spawn("toggle mount", [&app] { drive::toggle_mount(app.drive); });
    if (id == tray_item::settings) app.pages.open_settings_page();
    if (id == tray_item::check_updates) app.updates.spawn_update_check();
    if (id == tray_item::quit) quit_app(app);
}

}  // namespace tessolar::app
