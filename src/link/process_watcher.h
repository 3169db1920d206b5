#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/live_link.h"

namespace tessolar::link {

/// Whether a program's file name, without its folder, is that of Ableton Live.
bool is_live_exe_name(std::string_view name);

using ProgramList = std::function<std::vector<std::string>()>;

/// Looks for Live every few seconds while no script is connected, so that the web application can tell a Live that is
/// starting from one that is not running. Returns when the thread is to stop.
void watch_live_process(LiveLink& link, const ProgramList& running_programs);

}  // namespace tessolar::link
