#pragma once

#include <functional>
#include <string_view>

#include "collab/collab.h"
#include "commands/table.h"
#include "desktop/dialogs.h"

namespace tessolar::commands {

struct CollabCommands {
    collab::Collab& collab;
    desktop::Dialogs& dialogs;
    /// Whether this project's live work is running just now.
    std::function<bool(std::string_view project_id)> in_live_work;
};

/// Creating and opening projects, their versions and merges, reviews and kept copies, and the state of the link with
/// Live.
void add_collab_commands(Table& table, const CollabCommands& uses);

}  // namespace tessolar::commands
