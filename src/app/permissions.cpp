/*
 * Grants a command only if window label and origin both match the web application and the command
 * is listed or concerns events; each refusal reads the same, whichever condition failed.
 */
#include "app/permissions.h"

#include "app/navigation.h"
#include "commands/names.h"
#include "config/user_interface.h"

namespace tessolar::app {

Result<> PermissionTable::check(const Caller& caller, std::string_view command) const {
    const bool is_web_app =
        caller.window_label == config::main_window_label && same_origin(caller.origin, web_app_origin_);
    const bool is_granted =
        commands::is_command_name(command) || command == listen_command || command == unlisten_command;
    if (is_web_app && is_granted) return {};
    return fail("Command {} not allowed by ACL", command);
}

}  // namespace tessolar::app
