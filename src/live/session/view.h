#pragma once

// What the web application is shown at each point in the life of a session.

#include <optional>
#include <string>

#include "json/value.h"
#include "live/records/status.h"

namespace tessolar::live {

/// Until the script reports for the first time.
[[nodiscard]] LiveSessionStatus joining_view(std::string project_id, std::string role);

/// After a report of the script. A member that is missing or of the wrong type reads as none.
[[nodiscard]] LiveSessionStatus reported_view(const LiveSessionStatus& before, const json::Value& report,
                                              bool pointers);

/// After we have ended the session.
[[nodiscard]] LiveSessionStatus left_view(const LiveSessionStatus& before, std::optional<std::string> reason);

}  // namespace tessolar::live
