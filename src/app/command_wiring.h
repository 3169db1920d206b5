#pragma once

namespace tessolar::app {

struct Modules;

/// Fills the command table, giving each group of commands the modules that it uses.
void add_commands(Modules& app);

}  // namespace tessolar::app
