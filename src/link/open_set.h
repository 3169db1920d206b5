#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "link/live_link.h"

namespace tessolar::link {

/// Hands a set to the system, which opens it in Live. Success does not mean that Live has loaded it: when it does not
/// in time, the web application hears so as an error of that project.
Result<> launch_set_in_live(LiveLink& link, std::optional<std::string_view> project_id, const Path& set);

}  // namespace tessolar::link
