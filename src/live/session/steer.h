#pragma once

// What changes a session while it runs: the script's reports and the user's choices.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "live/live.h"

namespace tessolar::live {

/// Takes in a report of the script. For the link's thread, which it does not hold up.
void apply_session_state(Live& live, const json::Value& report);

/// Has the script follow a peer, or nobody. The view changes once the script reports that it does.
Result<> send_follow(Live& live, std::string_view project_id, const std::optional<std::string>& peer);

/// Stores whether the others' pointers are drawn, and shows that in the session's view.
Result<> set_pointers(Live& live, bool on);

}  // namespace tessolar::live
