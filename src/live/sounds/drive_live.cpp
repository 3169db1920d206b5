#include "live/sounds/drive_live.h"

#include "live/check.h"
#include "live/sounds/requests.h"
#include "live/window.h"
#include "os/file_mark.h"

namespace tessolar::live {
namespace {

constexpr Duration front_limit = 10s;
constexpr Duration freeze_limit = 300s;
constexpr Duration look_every = 500ms;
constexpr Duration save_limit = 60s;

ScriptAnswer ask_live_look_track(link::LiveLink& link, std::string_view track, bool select) {
    return request_sound(link, "look", {{"track", track}, {"select", select}});
}

bool is_in_state(const json::Value& look, TrackState wanted) {
    return look["frozen"] == (wanted == TrackState::frozen);
}

/// Live answers nothing while it renders, so silence is no failure here.
Result<bool> wait_for_state(Live& live, std::string_view track, TrackState wanted) {
    const Instant start = live.clock.steady_now();
    while (live.clock.since(start) < freeze_limit && !stop_requested()) {
        auto answer = ask_live_look_track(live.link, track, /*select=*/false);
        if (!answer && answer.error().kind == link::LinkRequestError::Kind::silent) continue;
        TRY_ASSIGN(const auto look, with_user_text(std::move(answer)));
        if (is_in_state(look, wanted)) return true;
        live.clock.sleep_for(look_every);
    }
    return false;
}

}  // namespace

Result<> freeze_track_in_live(Live& live, std::string_view track, TrackState wanted, std::string_view name) {
    // The shortcut toggles whichever track is selected.
    TRY_ASSIGN(const auto look, with_user_text(ask_live_look_track(live.link, track, /*select=*/true)));
    if (is_in_state(look, wanted)) return {};
    if (!bring_live_to_front(live.windows, live.clock, Shortcut::freeze, front_limit)) {
        return fail("Ableton did not come to the front. Click Ableton once, then try again.");
    }

    TRY_ASSIGN(const bool reached, wait_for_state(live, track, wanted));
    if (reached) return {};
    if (wanted == TrackState::unfrozen) return fail("{} is still frozen. Choose Unfreeze Track in Ableton.", name);
    return fail("Ableton did not freeze {}. Choose Freeze Track in Ableton once to see why.", name);
}

bool wait_for_set_save(Live& live, const Path& set) {
    // The user may have opened another set by now, and that one is not ours to save. Nor is one that we have written
    // over since Live loaded it: Live would put its old set back.
    if (!shows_set(link::link_status(live.link), set) || link::holds_replaced_set(live.link)) return false;
    const auto before = os::file_mark(set);
    if (!bring_live_to_front(live.windows, live.clock, Shortcut::save, front_limit)) return false;

    // Live has finished writing when the file has changed and then stays the same for a second.
    auto previous = before;
    const Instant start = live.clock.steady_now();
    while (live.clock.since(start) < save_limit && live.clock.sleep_for(1s)) {
        const auto current = os::file_mark(set);
        if (current && current != before && current == previous) return true;
        previous = current;
    }
    return false;
}

}  // namespace tessolar::live
