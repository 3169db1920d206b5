#pragma once

#include <functional>
#include <string>

#include "base/result.h"
#include "commands/table.h"
#include "drive/manager.h"
#include "settings/account.h"
#include "settings/start_at_login.h"
#include "settings/store.h"

namespace tessolar::commands {

struct DesktopCommands {
    std::string version;
    /// Empty when the system does not tell.
    std::string computer_name;
    settings::Store& settings;
    settings::Account& account;
    settings::StartAtLogin& start_at_login;
    const drive::MountManager& drive;
    std::function<Result<>(bool on)> apply_panel_mode;
};

/// What the web application learns about this computer, and its switches for the window and for start at login.
void add_desktop_commands(Table& table, const DesktopCommands& uses);

}  // namespace tessolar::commands
