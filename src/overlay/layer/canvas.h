#pragma once

#include <string>

#include "overlay/layer/marks.h"
#include "overlay/overlay.h"

namespace tessolar::overlay {

/// The overlay window and its page as the layer's thread uses them. The window costs a web view, so it is opened only
/// when there is something to draw, and then kept.
class Canvas {
public:
    explicit Canvas(Overlay& overlay) : overlay_(overlay) {}

    /// Lays the window over Live's and has the page draw the marks. What fails is tried again the next time.
    void draw(const Marks& marks, const ScreenRect& live_window);
    void hide();

private:
    bool open_overlay_window();
    void cover(const ScreenRect& live_window);
    bool show();
    void paint(const Marks& marks);

    Overlay& overlay_;
    bool is_open_ = false;
    ScreenRect last_rect_;
    std::string last_paint_text_;
    Instant last_paint_at_;
};

}  // namespace tessolar::overlay
