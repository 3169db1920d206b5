#pragma once

// The user's own pointer, on its way to the others.

#include <optional>

#include "base/clock.h"
#include "json/value.h"
#include "link/live_link.h"
#include "os/window_system.h"
#include "overlay/peers/pointer.h"

namespace tessolar::overlay {

/// Rations the hit tests that ask Live to about a twentieth of the time. Between them a moving pointer is followed on
/// what was read before.
class AnchorThrottle {
public:
    explicit AnchorThrottle(const Clock& clock) : clock_(clock) {}

    [[nodiscard]] std::optional<PointerAnchor> throttled_pointer_anchor(UiaContext& ui, const os::MousePointer& mouse);

private:
    struct FullSearch {
        ScreenPoint point;
        Instant ended_at;
        Instant::duration took;
    };

    [[nodiscard]] bool is_due(const FullSearch& last, ScreenPoint point, bool is_new_press) const;

    const Clock& clock_;
    std::optional<PointerAnchor> anchor_;
    std::optional<FullSearch> last_search_;
    std::optional<ScreenPoint> last_point_;
    Instant moved_at_;
    bool was_down_ = false;
};

/// Tells the script where the user points: when that changes, and now and then to show that it still holds.
class PointerSender {
public:
    PointerSender(link::LiveLink& link, const Clock& clock) : link_(link), clock_(clock) {}

    void send(const std::optional<PeerPointer>& pointer);
    /// Makes the next one go out in any case.
    void forget() { last_ptr_.reset(); }

private:
    link::LiveLink& link_;
    const Clock& clock_;
    std::optional<json::Value> last_ptr_;
    Instant last_ptr_at_;
};

}  // namespace tessolar::overlay
