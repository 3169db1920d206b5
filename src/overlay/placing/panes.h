#pragma once

#include <optional>
#include <string>
#include <vector>

#include "overlay/peers/pointer.h"
#include "overlay/tree/context.h"

namespace tessolar::overlay {

/// One of the big parts of Live's window, such as the Browser or the Arrangement.
struct PaneRect {
    std::string name;
    ScreenRect rect;
};

using Panes = std::vector<PaneRect>;

[[nodiscard]] Panes read_panes(UiaContext& ui);

/// The point's place in the smallest pane under it that has a name fit for sending.
[[nodiscard]] std::optional<PanePosition> own_pane_position(ScreenPoint point, const Panes& panes);

}  // namespace tessolar::overlay
