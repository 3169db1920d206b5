#pragma once

#include <optional>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/path.h"
#include "base/result.h"
#include "link/live_link.h"
#include "live/records/status.h"
#include "live/session/session.h"
#include "live/sounds/preparation.h"
#include "os/window_system.h"
#include "settings/store.h"

namespace tessolar::live {

/// Live keeps the set in memory until it is saved, and everything else here works on the file. So this saves for the
/// user: when the setting is on, during live work, and when a save is asked for. It never brings Live to the front.
class Autosave {
public:
    Autosave(link::LiveLink& link, settings::Store& settings, os::WindowSystem& windows, const CurrentSession& session,
             const SoundPreparation& preparation)
        : link_(link), settings_(settings), windows_(windows), session_(session), preparation_(preparation) {}

    /// Saves if that is due and safe, and answers when to look again. For one thread only.
    Duration autosave_tick();

    /// Asks for this set to be saved at the first chance. Forgotten once Live shows another set or is gone.
    void set_pending_live_save(Path set) { pending_live_save_.set(std::move(set)); }
    [[nodiscard]] bool is_save_pending() const { return pending_live_save_.lock()->has_value(); }

private:
    void drop_pointless_request(const link::LinkStatus& live);
    [[nodiscard]] bool is_due() const;

    link::LiveLink& link_;
    settings::Store& settings_;
    os::WindowSystem& windows_;
    const CurrentSession& session_;
    const SoundPreparation& preparation_;

    Guarded<std::optional<Path>> pending_live_save_;
    std::optional<Instant> last_sent_;
    /// Live may have played since the last save. It cannot be saved while it does, so much may be waiting.
    bool owed_ = false;
};

/// The body of the autosave thread.
void autosave_loop(Autosave& autosave, Clock& clock);

[[nodiscard]] AutosaveStatus autosave_status(const settings::Store& settings);
Result<AutosaveStatus> set_autosave(settings::Store& settings, bool on);

}  // namespace tessolar::live
