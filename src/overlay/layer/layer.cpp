#include "overlay/layer/layer.h"

#include <algorithm>
#include <utility>

#include "base/diagnostics.h"
#include "link/process_watcher.h"
#include "overlay/placing/place_pointer.h"

namespace tessolar::overlay {
namespace {

constexpr Duration pause_while_alone = 400ms;
constexpr Duration settings_hold_for = 1s;
constexpr Duration box_holds_for = 250ms;

/// Our questions keep Live from its own work, so they get a thirteenth of the time.
Duration pause_after(Instant::duration pass) {
    return std::clamp<Duration>(std::chrono::duration_cast<Duration>(12 * pass), 50ms, 2s);
}

LayerView own_view(const live::OverlayView& room) {
    if (!room.me) return LayerView::other;
    const auto& view = (*room.me)["state"]["view"];
    if (view == "session") return LayerView::session;
    return view == "arranger" ? LayerView::arrangement : LayerView::other;
}

std::optional<ScreenRect> locate_first(UiaContext& ui, const std::vector<FollowTarget>& targets, LayerView view) {
    for (const auto& target : targets) {
        if (const auto rect = locate_peer_spot(ui, target, view)) return rect;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Duration> OverlayLayer::take_turn() {
    const auto room = overlay_.session.overlay_session_view().value_or(live::OverlayView{});
    const auto peers = listed_peers(room);
    if (peers.empty()) {
        rest();
        overlay_.last_pass = overlay_.clock.steady_now();
        return pause_while_alone;
    }

    auto* const ui = uia_context();
    if (ui == nullptr) return std::nullopt;
    const Instant start = overlay_.clock.steady_now();
    paint_overlay_pass(*ui, room, peers);
    const Instant end = overlay_.clock.steady_now();
    overlay_.last_pass = end;
    return pause_after(end - start);
}

void OverlayLayer::rest() {
    canvas_.hide();
    sender_.forget();
    follow_cache_.reset();
}

UiaContext* OverlayLayer::uia_context() {
    if (ui_) return &*ui_;
    auto tree = overlay_.windows.open_element_tree();
    if (tree) return &ui_.emplace(*std::move(tree), overlay_.clock);
    diagnose("[live] cannot read Ableton's window: {}", tree.error());
    return nullptr;
}

bool OverlayLayer::shows_pointers() {
    if (!settings_read_at_ || overlay_.clock.since(*settings_read_at_) >= settings_hold_for) {
        show_pointers_ = overlay_.settings.load_settings().live_pointers;
        settings_read_at_ = overlay_.clock.steady_now();
    }
    return show_pointers_;
}

void OverlayLayer::paint_overlay_pass(UiaContext& ui, const live::OverlayView& room,
                                      const std::vector<PeerEntry>& peers) {
    // Also while Live is not in front, to know afterwards when the followed peer moved on.
    const auto followed = follower_.followed_peer_targets(room);

    const auto front = overlay_.windows.front_window();
    if (!front || !link::is_live_exe_name(front->program)) {
        sender_.send(std::nullopt);
        canvas_.hide();
        return;
    }

    ui.refresh_element_cache(front->id, front->rect);
    const auto panes = read_panes(ui);
    sender_.send(own_pointer(ui, front->id, panes));
    canvas_.draw({pointer_marks(ui, peers, panes), box_marks(ui, followed, own_view(room))}, front->rect);
}

std::optional<PeerPointer> OverlayLayer::own_pointer(UiaContext& ui, os::WindowId live_window, const Panes& panes) {
    const auto mouse = overlay_.windows.mouse_pointer();
    if (!mouse || mouse->over == 0) return std::nullopt;
    if (mouse->over != live_window && mouse->over != overlay_.window.native_handle()) return std::nullopt;
    return PeerPointer{
        .anchor = anchors_.throttled_pointer_anchor(ui, *mouse),
        .pane = own_pane_position(mouse->position, panes),
        .window = fraction_of(ui.window_rect(), mouse->position),
        .down = mouse->left_button_down,
    };
}

std::vector<PointerMark> OverlayLayer::pointer_marks(UiaContext& ui, const std::vector<PeerEntry>& peers,
                                                     const Panes& panes) {
    if (!shows_pointers()) return {};
    std::vector<PointerMark> marks;
    for (const auto& [owner, pointer] : overlay_.pointers.snapshot_peer_pointers(peers)) {
        const auto point = place_peer_pointer(ui, pointer, panes);
        if (point) marks.push_back({owner.peer, owner.name, owner.color, point->x, point->y, pointer.down});
    }
    return marks;
}

std::vector<RectMark> OverlayLayer::box_marks(UiaContext& ui, const std::optional<FollowedPeer>& followed,
                                              LayerView view) {
    if (!followed) {
        follow_cache_.reset();
        return {};
    }
    const auto& [owner, targets] = *followed;
    if (!follow_cache_ || follow_cache_->targets != targets ||
        overlay_.clock.since(follow_cache_->placed_at) >= box_holds_for) {
        follow_cache_ = PlacedBox{targets, locate_first(ui, targets, view), overlay_.clock.steady_now()};
    }
    const auto& rect = follow_cache_->rect;
    if (!rect) return {};
    return {{owner.peer, owner.name, owner.color, {rect->x, rect->y, rect->width, rect->height}}};
}

}  // namespace tessolar::overlay
