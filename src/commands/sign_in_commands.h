#pragma once

#include <string>

#include "commands/table.h"
#include "drive/drive.h"
#include "settings/account.h"

namespace tessolar::commands {

struct SignInCommands {
    std::string token_prefix;
    settings::Account& account;
    drive::Drive& drive;
};

/// Signing this computer in and out.
void add_sign_in_commands(Table& table, const SignInCommands& uses);

}  // namespace tessolar::commands
