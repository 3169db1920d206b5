#pragma once

#include "commands/table.h"
#include "monitoring/crash_reports.h"
#include "settings/store.h"
#include "updater/update_flow.h"

namespace tessolar::commands {

struct UpkeepCommands {
    settings::Store& settings;
    monitoring::CrashReports& crash_reports;
    updater::UpdateFlow& updates;
};

/// Updates, and the user's consent to crash reports.
void add_upkeep_commands(Table& table, const UpkeepCommands& uses);

}  // namespace tessolar::commands
