#pragma once

#include <string_view>

#include "base/result.h"
#include "os/login_entry.h"
#include "settings/store.h"

namespace tessolar::settings {

/// The launch argument by which a start at login is told from one by the user.
inline constexpr std::string_view autostart_argument = "--autostart";

/// Keeps the system's start-at-login entry and the setting `autostart` in line. Callable from any thread.
class StartAtLogin {
public:
    StartAtLogin(Store& store, os::LoginEntry& entry) : store_(store), entry_(entry) {}

    /// What the system says now, whatever the setting holds; false when it cannot tell.
    [[nodiscard]] bool is_enabled() const;

    /// The user's choice: changes the system's entry, then the setting.
    Result<> set_autostart(bool on);
    /// Makes the system's entry what is `wanted`, as far as that works.
    void sync_autostart(bool wanted);
    /// Turns both off, each as far as that works.
    void disable_autostart();

private:
    Result<> set_entry(bool on);

    Store& store_;
    os::LoginEntry& entry_;
};

}  // namespace tessolar::settings
