/*
 * Reads and writes the settings record as JSON, and tells four cases apart: missing, whole,
 * damaged and unreadable. Each reader goes through `find_settings`, and `settings_found` turns
 * what it finds into settings. The readers differ in what they make of an unreadable file:
 * defaults, nothing, a refusal or a failure.
 */
#include "settings/settings.h"

#include "json/read.h"
#include "json/record.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/record_file.h"

namespace tessolar::settings {

// Every member is defaulted, so a file that lacks some of them still reads, and so does an object
// with a single member, on which `salvaged` relies.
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

/// What a damaged file still tells: each member that reads on its own. Nobody is signed out for a neighbour's fault,
/// and crash reports are on only where the file still says so.
Settings salvaged(std::string_view text) {
    json::Object readable;
    if (const auto value = json::parse(text); value && value->is_object()) {
        for (const auto& [key, member] : value->members()) {
            // Each member is tried in an object of its own. If `autostart` does not read but
            // `dismounted` does, only `dismounted` is kept and `autostart` falls back to true.
            if (json::from_value<Settings>(json::Object{{key, member}})) readable.emplace(key, member);
        }
    }
    auto settings = json::from_value<Settings>(readable).value_or(Settings{});
    // The member's own default is true, so a lost answer has to be turned into a no here.
    if (!readable.contains("crash_reports")) settings.crash_reports = false;
    return settings;
}

Result<os::Found<Settings>> find_settings(const std::filesystem::path& config_dir) {
    return os::find_record<Settings>(settings_file(config_dir),
                                     [](std::string_view text) { return json::from_text<Settings>(text); });
}

Settings settings_found(const os::Found<Settings>& found) {
    if (found.is_damaged()) return salvaged(*found.damaged_text);
    // A missing file has no record and gives the plain defaults, with crash reports on.
    return found.record.value_or(Settings{});
}

}  // namespace

Settings read_settings(const std::filesystem::path& config_dir) {
    // An unreadable file looks like a missing one from here on, so code that must know the
    // difference calls `try_read_settings`.
    return try_read_settings(config_dir).value_or(Settings{});
}

std::optional<Settings> try_read_settings(const std::filesystem::path& config_dir) {
    const auto found = find_settings(config_dir);
    if (!found) return std::nullopt;
    return settings_found(*found);
}

bool read_crash_report_consent(const std::filesystem::path& config_dir) {
    const auto stored = try_read_settings(config_dir);
    return stored && stored->crash_reports;
}

Result<Settings> read_settings_to_change(const std::filesystem::path& config_dir) {
    TRY_ASSIGN(const auto found, find_settings(config_dir));
    // Comes before the caller can save, since a save replaces the file. If the damaged text cannot
    // be set aside, the change fails.
    if (found.is_damaged()) TRY(os::set_aside_damaged(settings_file(config_dir), *found.damaged_text));
    return settings_found(found);
}

Result<> write_settings(const std::filesystem::path& config_dir, const Settings& settings) {
    return os::write_json_atomic(settings_file(config_dir), json::pretty(settings));
}

}  // namespace tessolar::settings
