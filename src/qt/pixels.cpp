/*
 * Converts positions and sizes between physical and scaled pixels, and finds the screen under a
 * physical position.
 */
#include "qt/pixels.h"

#include <QGuiApplication>
#include <cstdint>

namespace tessolar::qt {

desktop::Position to_physical(QPoint point, const QScreen& screen) {
    const auto corner = screen.geometry().topLeft();
    // With the corner at (1920, 0) and a factor of 1.5, (2020, 100) lies (100, 100) from it and
    // becomes (2070, 150).
    const auto physical = corner + (point - corner) * screen.devicePixelRatio();
    return {physical.x(), physical.y()};
}

desktop::Size to_physical(QSize size, const QScreen& screen) {
    const auto physical = size * screen.devicePixelRatio();
    return {static_cast<std::uint32_t>(physical.width()), static_cast<std::uint32_t>(physical.height())};
}

QPoint to_scaled(desktop::Position position, const QScreen& screen) {
    const auto corner = screen.geometry().topLeft();
    return corner + (QPoint(position.x, position.y) - corner) / screen.devicePixelRatio();
}

QSize to_scaled(desktop::Size size, const QScreen& screen) {
    return (QSizeF(size.width, size.height) / screen.devicePixelRatio()).toSize();
}

const QScreen& screen_at(desktop::Position position, const QScreen& otherwise) {
    for (const auto* screen : QGuiApplication::screens()) {
        // Each screen is tried with its own factor: at factor 2, physical x 3000 falls inside a
        // screen 1920 wide at 0, as 1500.
        if (screen->geometry().contains(to_scaled(position, *screen))) return *screen;
    }
    return otherwise;
}

}  // namespace tessolar::qt
