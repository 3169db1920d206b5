#pragma once

#include "commands/table.h"
#include "drive/drive.h"

namespace tessolar::commands {

/// Choosing a letter for the drive, mounting it, opening it and taking it down.
void add_drive_commands(Table& table, drive::Drive& drive);

}  // namespace tessolar::commands
