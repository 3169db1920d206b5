#pragma once

#include <optional>
#include <string>

#include "collab/collab.h"
#include "json/value.h"

namespace tessolar::collab {

/// Keeps a save that Live reported as a draft, if it is the set of a project that may be changed. `ids` are Live's
/// object identifiers from the same report. `written_over` names the flow whose set Live has saved over before
/// loading it. Waits two seconds for a burst of saves to end, so every report needs a thread of its own.
void on_set_saved(Collab& collab, const Path& saved, const std::optional<json::Value>& ids,
                  const std::optional<std::string>& written_over = std::nullopt);

}  // namespace tessolar::collab
