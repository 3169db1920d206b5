#pragma once

#include <optional>
#include <string>

namespace tessolar::desktop {

/// How the rest of the program changes what the tray menu shows. Callable from any thread; never fails.
///
/// On the main thread the menu is refreshed inside the call, and a refresh reads the drive's state and the sign-in:
/// do not hold their locks.
class TrayTexts {
public:
    virtual ~TrayTexts() = default;

    /// The storage notice below the drive's state; without a text, the notice goes.
    virtual void set_tray_notice(std::optional<std::string> notice) = 0;
    /// The line about the shared projects; nothing means that they are up to date.
    virtual void set_tray_collab_status(std::optional<std::string> status) = 0;
    /// Call after the drive's state or the sign-in has changed.
    virtual void post_tray_refresh() = 0;
};

}  // namespace tessolar::desktop
