#pragma once

#include <optional>
#include <string_view>

#include "desktop/events.h"

namespace tessolar::desktop {

/// Tells the web application of a failure that no command's answer can carry.
inline void emit_collab_error(Events& events, std::optional<std::string_view> project_id, std::string_view code,
                              std::string_view message) {
    events.emit("collab://error",
                json::Value(json::Object{{"projectId", project_id}, {"code", code}, {"message", message}}));
}

}  // namespace tessolar::desktop
