/*
 * Pairs the system's login entry with the stored setting: `set_autostart` touches the setting only
 * once the entry has changed, while `disable_autostart` tries both regardless.
 */
#include "settings/start_at_login.h"

#include <tuple>

namespace tessolar::settings {

bool StartAtLogin::is_enabled() const {
    return entry_.login_entry_present().value_or(false);
}

Result<> StartAtLogin::set_autostart(bool on) {
    if (!set_entry(on)) return fail("Could not change the start-at-login setting.");
    return store_.set_autostart_setting(on);
}

void StartAtLogin::sync_autostart(bool wanted) {
    const auto present = entry_.login_entry_present();
    // Leaves the entry alone when its state is unknown or already right.
    if (present && *present != wanted) std::ignore = set_entry(wanted);
}

void StartAtLogin::disable_autostart() {
    std::ignore = set_entry(false);
    std::ignore = store_.set_autostart_setting(false);
}

Result<> StartAtLogin::set_entry(bool on) {
    return on ? entry_.write_login_entry() : entry_.remove_login_entry();
}

}  // namespace tessolar::settings
