/*
 * Ties the menu to its actions: `tray_menu` puts these ids on the items it builds from a
 * `TrayState`, and the code that runs a chosen item compares against the same constants.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/tray_view.h"
#include "drive/mount_state.h"

namespace tessolar::app {

/// The ids of the menu's items.
namespace tray_item {
// Shown disabled, as a line of text.
inline constexpr std::string_view status = "status";
inline constexpr std::string_view limit = "limit";
inline constexpr std::string_view collab = "collab";
inline constexpr std::string_view open_folder = "open_folder";
inline constexpr std::string_view open_inbox = "open_inbox";
inline constexpr std::string_view open_app = "open_app";
inline constexpr std::string_view toggle_mount = "toggle_mount";
inline constexpr std::string_view settings = "settings";
inline constexpr std::string_view check_updates = "check_updates";
inline constexpr std::string_view quit = "quit";
}  // namespace tray_item

/// All that the menu depends on.
struct TrayState {
    drive::MountState drive;
    bool signed_in = false;
    // When empty, the menu leaves this item out altogether.
    std::optional<std::string> notice;
    // When empty, the item stays, but disabled.
    std::optional<std::string> collab_status;
};

[[nodiscard]] desktop::TrayMenu tray_menu(const TrayState& state);

}  // namespace tessolar::app
