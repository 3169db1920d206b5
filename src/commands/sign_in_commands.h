#pragma once

#include <string>

#include "commands/table.h"
#include "desktop/tray_texts.h"
#include "settings/account.h"
#include "settings/start_at_login.h"
#include "settings/store.h"

namespace tessolar::commands {

struct SignInCommands {
    std::string token_prefix;
    settings::Store& settings;
    settings::Account& account;
    settings::StartAtLogin& start_at_login;
    desktop::TrayTexts& tray;
};

/// Signing this computer in and out.
void add_sign_in_commands(Table& table, const SignInCommands& uses);

}  // namespace tessolar::commands
