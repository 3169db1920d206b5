#pragma once

#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "link/live_link.h"

namespace tessolar::live {

/// Passes when a script is connected that is new enough for live work.
Result<> require_current_script(const link::LinkStatus& live);

/// Whether Live shows this set, or did when its script was last heard.
[[nodiscard]] bool shows_set(const link::LinkStatus& live, const Path& set);

/// Has the script check itself and Live, and answers the report for the web application.
Result<json::Value> check_live(link::LiveLink& link, std::string_view app_version);

}  // namespace tessolar::live
