#pragma once

#include <string_view>

namespace tessolar::app {

struct Modules;

/// Does what the tray's item with this id stands for, without holding the main thread up.
void run_tray_action(Modules& app, std::string_view id);

}  // namespace tessolar::app
