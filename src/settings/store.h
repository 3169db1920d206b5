#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "base/result.h"
#include "settings/settings.h"

namespace tessolar::settings {

/// The one way to `settings.json`. Nothing is cached: every call goes to the disk. Callable from any thread.
///
/// Every change fails with "Could not save the settings on this computer." and then leaves the file as it was.
class Store {
public:
    explicit Store(std::filesystem::path config_dir);

    /// The defaults when the file is missing, unreadable or damaged.
    [[nodiscard]] Settings load_settings() const;
    /// The stored drive location, or the default one.
    [[nodiscard]] std::string mount_location() const;

    Result<> set_dismounted(bool dismounted = true);
    /// Also notes that the drive is wanted again.
    Result<> set_mount_location(std::string location);
    Result<> set_user_library(std::string folder);
    Result<> set_live_pointers(bool on);
    Result<> set_live_autosave(bool on);
    Result<> set_autostart_setting(bool on);
    Result<> set_crash_reports_setting(bool on);

    /// A read-change-write in progress: nobody else reads or changes the settings while it lives. The settings lock
    /// is a leaf, so its holder may wait for files and the credential store and for nothing else.
    class Edit {
    public:
        Settings settings;

        Result<> save() const;

    private:
        friend Store;
        Edit(std::unique_lock<std::mutex> lock, std::filesystem::path config_dir, Settings stored);

        std::unique_lock<std::mutex> lock_;
        std::filesystem::path config_dir_;
    };

    /// Fails when the file exists but cannot be read just now: saving would put the defaults over the user's choices.
    [[nodiscard]] Result<Edit> edit();

private:
    Result<> change(const std::function<void(Settings&)>& apply);

    std::filesystem::path config_dir_;
    mutable std::mutex settings_lock_;
};

}  // namespace tessolar::settings
