#include "overlay/layer/canvas.h"

#include <algorithm>
#include <utility>

#include "base/diagnostics.h"
#include "json/write.h"
#include "live/window.h"

namespace tessolar::overlay {
namespace {

/// A page that is still loading misses a call, so even a box that stands still is painted again.
constexpr Duration repaint_box_after = 1s;

}  // namespace

void Canvas::draw(const Marks& marks, const ScreenRect& live_window) {
    const bool is_blank = marks.pointers.empty() && marks.boxes.empty();
    if (!is_open_ && (is_blank || !open_overlay_window())) return;
    cover(live_window);
    if (overlay_.window.is_visible() || show()) paint(marks);
}

void Canvas::hide() {
    if (overlay_.window.is_visible()) overlay_.window.hide();
}

bool Canvas::open_overlay_window() {
    const auto opened = overlay_.window.open();
    if (!opened) diagnose("[live] cannot open the layer over Ableton: {}", opened.error());
    is_open_ = opened.has_value();
    return is_open_;
}

void Canvas::cover(const ScreenRect& live_window) {
    if (std::exchange(last_rect_, live_window) == live_window) return;
    const auto extent = [](std::int32_t pixels) { return static_cast<std::uint32_t>(std::max(pixels, 1)); };
    overlay_.window.place({live_window.x, live_window.y}, {extent(live_window.width), extent(live_window.height)});
}

bool Canvas::show() {
    // The searches may have taken seconds, in which the user has turned to another program.
    if (!live::live_in_front(overlay_.windows)) return false;
    overlay_.window.evaluate("window.paint && window.paint([], [])");
    overlay_.window.show();
    overlay_.window_shown.raise();
    last_paint_text_.clear();
    return true;
}

void Canvas::paint(const Marks& marks) {
    auto text = formatted("[{},{}]", json::compact(marks.pointers), json::compact(marks.boxes));
    const bool box_is_due = !marks.boxes.empty() && overlay_.clock.since(last_paint_at_) >= repaint_box_after;
    if (marks.pointers.empty() && !box_is_due && text == last_paint_text_) return;

    overlay_.window.evaluate(formatted(" window.paint && window.paint(...{})", text));
    last_paint_text_ = std::move(text);
    last_paint_at_ = overlay_.clock.steady_now();
}

}  // namespace tessolar::overlay
