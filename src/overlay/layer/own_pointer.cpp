/*
 * Works out what the mouse points at in Live's window and sends that pointer to the script. For
 * each call the throttle picks a full hit test, one on cached readings, or neither, and keeps the
 * latest answer for the next call. The sender drops a message equal to the last one it sent until
 * the keep-alive interval has passed.
 */
#include "overlay/layer/own_pointer.h"

#include <algorithm>
#include <utility>

#include "link/requests.h"

namespace tessolar::overlay {
namespace {

constexpr Duration longest_search_interval = 3s;
constexpr Duration interval_at_rest = 2s;
constexpr Duration interval_in_motion = 120ms;
constexpr Duration motion_ends_after = 150ms;
constexpr Duration keep_alive_interval = 5s;

}  // namespace

std::optional<PointerAnchor> AnchorThrottle::throttled_pointer_anchor(UiaContext& ui, const os::MousePointer& mouse) {
    const Instant start = clock_.steady_now();
    // On the first call last_point_ is empty, which equals no position, so it counts as a move.
    const bool has_moved = std::exchange(last_point_, mouse.position) != mouse.position;
    const bool is_new_press = !std::exchange(was_down_, mouse.left_button_down) && mouse.left_button_down;
    if (has_moved) moved_at_ = start;

    if (!last_search_ || is_due(*last_search_, mouse.position, is_new_press)) {
        anchor_ = locate_pointer_anchor(ui, mouse.position, Reading::allowed);
        const Instant end = clock_.steady_now();
        // The pause is counted from the end of the search, so a slow one does not use up its own
        // pause.
        last_search_ = {mouse.position, end, end - start};
    } else if (has_moved) {
        anchor_ = locate_pointer_anchor(ui, mouse.position, Reading::cached_only);
    }
    return anchor_;
}

bool AnchorThrottle::is_due(const FullSearch& last, ScreenPoint point, bool is_new_press) const {
    const auto waited = clock_.steady_now() - last.ended_at;
    // A search that took 50 ms allows the next after 20 * 50 ms = 1 s; one of 200 ms would ask for
    // 4 s and is held to 3 s.
    const bool is_affordable = waited >= std::min<Instant::duration>(20 * last.took, longest_search_interval);
    if (point == last.point) return is_affordable && waited >= interval_at_rest;

    // The others box what is clicked, so that has to be right whatever it costs.
    if (is_new_press) return true;
    const bool is_in_motion = clock_.since(moved_at_) < motion_ends_after;
    return is_affordable && (!is_in_motion || waited >= interval_in_motion);
}

void PointerSender::send(const std::optional<PeerPointer>& pointer) {
    auto ptr = own_pointer_json(pointer);
    if (last_ptr_ && *last_ptr_ == ptr && clock_.since(last_ptr_at_) < keep_alive_interval) return;

    // Without a link live work is about to end, and the user hears of that.
    static_cast<void>(link::send_to_live(link_, "pointer", {{"ptr", ptr}}));
    last_ptr_ = std::move(ptr);
    last_ptr_at_ = clock_.steady_now();
}

}  // namespace tessolar::overlay
