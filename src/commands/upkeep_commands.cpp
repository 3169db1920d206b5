/*
 * Registers the update check and the crash-report switch in the command table. The handlers hold
 * references, so the referenced objects must outlive them.
 */
#include "commands/upkeep_commands.h"

namespace tessolar::commands {

namespace {

Result<> set_crash_reports(const UpkeepCommands& uses, bool on) {
    // Saving comes first: when it fails, TRY returns its error and reporting stays as it was.
    TRY(uses.settings.set_crash_reports_setting(on));
    uses.crash_reports.set_crash_reports_enabled(on);
    return {};
}

}  // namespace

void add_upkeep_commands(Table& table, const UpkeepCommands& uses) {
    table.add("check_for_updates", on_main, takes(), [uses] { uses.updates.spawn_update_check(); });
    table.add("set_crash_reports", on_main, takes(flag("on")), [uses](bool on) { return set_crash_reports(uses, on); });
}

}  // namespace tessolar::commands
