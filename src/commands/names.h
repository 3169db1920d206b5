/*
 * Holds the one list of command names that registration is checked against. `Table::insert` throws
 * for a name that is not in it, and `desktop_info` sends the whole list to the page. A new command
 * therefore needs both an entry here and an `add`: without the entry registration throws, and
 * without the `add` the page is told of a command for which `invoke_handler` returns false.
 */
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tessolar::commands {

/// Every command that the web application may invoke. It reads this list to learn what this version can do.
inline constexpr auto command_names = std::to_array<std::string_view>({
    "desktop_info",
    "save_device_token",
    "choose_location",
    "mount",
    "dismount",
    "set_autostart",
    "open_folder",
    "sign_out_device",
    "live_script_status",
    "install_live_script",
    "access_status",
    "access_ask",
    "check_for_updates",
    "collab_live",
    "collab_local",
    "collab_create",
    "collab_choose_set",
    "collab_open",
    "collab_get_changes",
    "collab_resolve",
    "collab_undo_merge",
    "collab_share",
    "collab_send_for_review",
    "collab_review_open",
    "collab_review_accept",
    "collab_review_close",
    "collab_open_my_set",
    "collab_open_version",
    "set_panel_mode",
    "autosave_status",
    "set_autosave",
    "collab_live_join",
    "collab_live_leave",
    "collab_live_session",
    "collab_live_follow",
    "collab_live_check",
    "collab_live_pointers",
    "collab_save_version",
    "collab_sound_share",
    "collab_sound_stop",
    "collab_sound_use",
    "collab_kept_list",
    "collab_kept_open",
    "set_crash_reports",
});

// Compares whole names, case included: "collab_open" matches, "collab_Open" and "collab_" do not.
[[nodiscard]] constexpr bool is_command_name(std::string_view name) {
    return std::ranges::find(command_names, name) != command_names.end();
}

}  // namespace tessolar::commands
