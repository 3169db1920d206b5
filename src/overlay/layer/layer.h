#pragma once

#include <optional>
#include <vector>

#include "overlay/layer/canvas.h"
#include "overlay/layer/own_pointer.h"
#include "overlay/overlay.h"
#include "overlay/peers/follow.h"
#include "overlay/placing/locate_spot.h"
#include "overlay/placing/panes.h"

namespace tessolar::overlay {

/// The work of the layer's thread, with all that it remembers from turn to turn.
class OverlayLayer {
public:
    explicit OverlayLayer(Overlay& overlay) : overlay_(overlay) {}

    /// Sends the user's pointer and draws the others' marks, if there are others. Answers how long to wait before the
    /// next turn; none when this computer cannot read other programs' windows, which ends the layer.
    [[nodiscard]] std::optional<Duration> take_turn();

private:
    struct PlacedBox {
        std::vector<FollowTarget> targets;
        std::optional<ScreenRect> rect;
        Instant placed_at;
    };

    void rest();
    UiaContext* uia_context();
    bool shows_pointers();

    void paint_overlay_pass(UiaContext& ui, const live::OverlayView& room, const std::vector<PeerEntry>& peers);
    std::optional<PeerPointer> own_pointer(UiaContext& ui, os::WindowId live_window, const Panes& panes);
    std::vector<PointerMark> pointer_marks(UiaContext& ui, const std::vector<PeerEntry>& peers, const Panes& panes);
    std::vector<RectMark> box_marks(UiaContext& ui, const std::optional<FollowedPeer>& followed, LayerView view);

    Overlay& overlay_;
    std::optional<UiaContext> ui_;
    AnchorThrottle anchors_{overlay_.clock};
    PointerSender sender_{overlay_.link, overlay_.clock};
    Follower follower_{overlay_.pointers, overlay_.clock};
    Canvas canvas_{overlay_};
    std::optional<PlacedBox> follow_cache_;
    bool show_pointers_ = true;
    std::optional<Instant> settings_read_at_;
};

}  // namespace tessolar::overlay
