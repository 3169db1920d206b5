#pragma once

#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "live/live.h"
#include "live/session/start.h"

namespace tessolar::live {

/// Sends the script into the project's room, in place of any other session. Live must show the project's set.
///
/// The answer holds `joined`, or `needsSwitch` when the set is not the room's version and the user has to choose.
Result<json::Value> join_live_work(Live& live, std::string_view project_id, JoinChoice choice);

}  // namespace tessolar::live
