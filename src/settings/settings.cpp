#include "settings/settings.h"

#include "json/read.h"
#include "json/record.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/file.h"

namespace tessolar::settings {

constexpr auto describe(json::Tag<Settings>) {
    using json::defaulted;
    return json::record("Settings",  //
                        defaulted("location", &Settings::location), defaulted("dismounted", &Settings::dismounted),
                        defaulted("autostart", &Settings::autostart), defaulted("email", &Settings::email),
                        defaulted("device_id", &Settings::device_id),
                        defaulted("collab_merged_set_in_place", &Settings::collab_merged_set_in_place),
                        defaulted("collab_user_library", &Settings::collab_user_library),
                        defaulted("live_autosave", &Settings::live_autosave),
                        defaulted("live_pointers", &Settings::live_pointers),
                        defaulted("crash_reports", &Settings::crash_reports));
}

namespace {

std::filesystem::path settings_file(const std::filesystem::path& config_dir) {
    return config_dir / "settings.json";
}

}  // namespace

Settings read_settings(const std::filesystem::path& config_dir) {
    return try_read_settings(config_dir).value_or(Settings{});
}

std::optional<Settings> try_read_settings(const std::filesystem::path& config_dir) {
    const auto text = os::read_file(settings_file(config_dir));
    if (text) return json::from_text<Settings>(*text).value_or(Settings{});
    if (text.error().missing()) return Settings{};
    return std::nullopt;
}

bool read_crash_report_consent(const std::filesystem::path& config_dir) {
    const auto stored = try_read_settings(config_dir);
    return stored && stored->crash_reports;
}

Result<> write_settings(const std::filesystem::path& config_dir, const Settings& settings) {
    return os::write_json_atomic(settings_file(config_dir), json::pretty(settings));
}

}  // namespace tessolar::settings
