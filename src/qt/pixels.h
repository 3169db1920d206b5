#pragma once

// The program counts physical pixels, Qt scaled ones. Both agree on where each screen's top-left corner is, and Qt
// scales the distance from that corner by that screen's own factor.

#include <QPoint>
#include <QScreen>
#include <QSize>

#include "desktop/geometry.h"

namespace tessolar::qt {

[[nodiscard]] desktop::Position to_physical(QPoint point, const QScreen& screen);
[[nodiscard]] desktop::Size to_physical(QSize size, const QScreen& screen);
[[nodiscard]] QPoint to_scaled(desktop::Position position, const QScreen& screen);
[[nodiscard]] QSize to_scaled(desktop::Size size, const QScreen& screen);

/// The screen that holds this position, or `otherwise` when none does.
[[nodiscard]] const QScreen& screen_at(desktop::Position position, const QScreen& otherwise);

}  // namespace tessolar::qt
