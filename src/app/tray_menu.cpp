/*
 * Turns a state into the list of menu items, top to bottom, without keeping anything between
 * calls.
 */
#include "app/tray_menu.h"

#include <utility>

namespace tessolar::app {

desktop::TrayMenu tray_menu(const TrayState& state) {
    desktop::TrayMenu menu;
    const auto add = [&](std::string_view id, std::string text, bool enabled = true) {
        menu.push_back({std::string(id), std::move(text), enabled});
    };
    // A default-constructed entry stands for a separator.
    const auto add_separator = [&] { menu.emplace_back(); };

    add(tray_item::status, drive::mount_state_label(state.drive, state.signed_in), false);
    if (state.notice) add(tray_item::limit, *state.notice);
    // Without a status the item stays in the menu, disabled, with the text for the idle case.
    add(tray_item::collab, state.collab_status.value_or("Shared projects are up to date"),
        state.collab_status.has_value());
    add_separator();
    add(tray_item::open_folder, "Open Tessolar folder", state.drive.is_mounted());
    add(tray_item::open_inbox, "Open Inbox", state.drive.is_mounted());
    add(tray_item::open_app, "Open Tessolar");
    // Asks `is_active`, while the folder items ask `is_mounted`: a drive that is active but not
    // mounted reads "Dismount" with both folder items disabled.
    add(tray_item::toggle_mount, state.drive.is_active() ? "Dismount" : "Mount");
    add_separator();
    add(tray_item::settings, "Settings");
    add(tray_item::check_updates, "Check for updates…");
    add(tray_item::quit, "Quit");
    return menu;
}

}  // namespace tessolar::app
