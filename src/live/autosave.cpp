#include "live/autosave.h"

#include "base/signal.h"
#include "base/threads.h"
#include "live/check.h"
#include "live/window.h"

namespace tessolar::live {
namespace {

constexpr Duration tick_length = 5s;
constexpr Duration autosave_every = 20s;
constexpr std::chrono::seconds live_work_save_every = 60s;

}  // namespace

Duration Autosave::autosave_tick() {
    if (preparation_.is_busy()) return tick_length;

    const auto live = link::link_status(link_);
    const bool stopped = live.connected && live.playing == false;
    drop_pointless_request(live);
    if (live.connected && !stopped) owed_ = true;

    // Live holds a set in memory until it loads another. Once we have written over the file of the one that it shows,
    // a save would put the old set back over ours, so none is pressed until Live has loaded it. Opening a set that
    // replaced nothing that Live shows is no reason to wait.
    if (stopped && live.set_path && is_due() && !link::holds_replaced_set(link_) &&
        press_in_live(windows_, Shortcut::save)) {
        last_sent_ = link_.clock.steady_now();
        owed_ = false;
        pending_live_save_.set(std::nullopt);
    }
    return tick_length;
}

void Autosave::drop_pointless_request(const link::LinkStatus& live) {
    const auto pending = pending_live_save_.lock();
    if (*pending && !(live.connected && shows_set(live, **pending))) pending->reset();
}

bool Autosave::is_due() const {
    if (is_save_pending()) return true;

    const auto session = session_.get();
    const bool in_live_work = session && session->is_live();
    if (in_live_work && owed_) return true;

    const auto has_passed = [&](Duration pause) { return !last_sent_ || link_.clock.since(*last_sent_) >= pause; };
    if (settings_.load_settings().live_autosave) return has_passed(autosave_every);
    return in_live_work && has_passed(live_work_save_every);
}

void autosave_loop(Autosave& autosave, Clock& clock) {
    Signal never;
    clock.wait_for(never, tick_length);
    run_steps(clock, [&] { return autosave.autosave_tick(); });
}

AutosaveStatus autosave_status(const settings::Store& settings) {
    return {.on = settings.load_settings().live_autosave, .live_every = live_work_save_every.count()};
}

Result<AutosaveStatus> set_autosave(settings::Store& settings, bool on) {
    TRY(settings.set_live_autosave(on));
    return autosave_status(settings);
}

}  // namespace tessolar::live
