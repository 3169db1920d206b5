#pragma once

#include <string>

#include "commands/table.h"
#include "desktop/dialogs.h"
#include "live/live.h"
#include "live/script/installer.h"

namespace tessolar::commands {

struct LiveCommands {
    std::string version;
    live::Live& live;
    live::ScriptInstaller& installer;
    desktop::Dialogs& dialogs;
};

/// The Remote Script, automatic saving, live work and shared sounds.
void add_live_commands(Table& table, const LiveCommands& uses);

}  // namespace tessolar::commands
