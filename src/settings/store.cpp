/*
 * Guards the settings file with one mutex and reads it afresh for each call. The setters go
 * through `change`, which takes an `Edit`, alters its copy and saves it; callers with more to do
 * in between hold an `Edit` themselves.
 */
#include "settings/store.h"

#include <utility>

namespace tessolar::settings {

namespace {

constexpr const char* not_saved = "Could not save the settings on this computer.";

}  // namespace

Store::Store(std::filesystem::path config_dir) : config_dir_(std::move(config_dir)) {}

Settings Store::load_settings() const {
    // The mutex is not recursive, so a thread that holds an `Edit` must not call this or a setter
    // of the same store.
    const std::scoped_lock lock(settings_lock_);
    return read_settings(config_dir_);
}

std::string Store::mount_location() const {
    return load_settings().location.value_or(std::string(default_location));
}

Result<> Store::set_dismounted(bool dismounted) {
    return change([&](Settings& settings) { settings.dismounted = dismounted; });
}

Result<> Store::set_mount_location(std::string location) {
    return change([&](Settings& settings) {
        settings.location = std::move(location);
        settings.dismounted = false;
    });
}

Result<> Store::set_user_library(std::string folder) {
    return change([&](Settings& settings) { settings.collab_user_library = std::move(folder); });
}

Result<> Store::set_live_pointers(bool on) {
    return change([&](Settings& settings) { settings.live_pointers = on; });
}

Result<> Store::set_live_autosave(bool on) {
    return change([&](Settings& settings) { settings.live_autosave = on; });
}

Result<> Store::set_autostart_setting(bool on) {
    return change([&](Settings& settings) { settings.autostart = on; });
}

Result<> Store::set_crash_reports_setting(bool on) {
    return change([&](Settings& settings) { settings.crash_reports = on; });
}

Result<> Store::change(const std::function<void(Settings&)>& apply) {
    // `current` owns the lock until the return, so the save is covered too.
    TRY_ASSIGN(auto current, edit());
    apply(current.settings);
    return current.save();
}

Result<Store::Edit> Store::edit() {
    // Locked before the read: otherwise two changes could start from the same settings, and the
    // later save would undo the earlier one.
    std::unique_lock lock(settings_lock_);
    auto stored = read_settings_to_change(config_dir_);
    if (!stored) return fail(not_saved);
    return Edit(std::move(lock), config_dir_, std::move(*stored));
}

Store::Edit::Edit(std::unique_lock<std::mutex> lock, std::filesystem::path config_dir, Settings stored)
    : settings(std::move(stored)), lock_(std::move(lock)), config_dir_(std::move(config_dir)) {}

Result<> Store::Edit::save() const {
    // Without this call the changes to `settings` are dropped with the `Edit`.
    if (!write_settings(config_dir_, settings)) return fail(not_saved);
    return {};
}

}  // namespace tessolar::settings
