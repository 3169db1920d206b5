#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessolar::settings {

/// Where the drive goes until the user has chosen a letter.
inline constexpr std::string_view default_location = "P:";

/// The choices that last from one run to the next: the record of `settings.json`.
struct Settings {
    /// The drive letter and a colon.
    std::optional<std::string> location;
    /// The user took the drive down, so it is not started at launch.
    bool dismounted = false;
    bool autostart = true;
    /// Whose sign-in this computer holds. The token itself is in the credential store.
    std::optional<std::string> email;
    /// Given with the last sign-in; outlives a sign-out.
    std::optional<std::string> device_id;
    /// A merge overwrites the set rather than writing a new one beside it. Only ever set by hand.
    bool collab_merged_set_in_place = false;
    /// The Ableton User Library folder that the user chose.
    std::optional<std::string> collab_user_library;
    bool live_autosave = false;
    bool live_pointers = true;
    bool crash_reports = true;

    bool operator==(const Settings&) const = default;
};

/// The defaults when the file is missing or unreadable. Of a damaged file, whatever of it can still be read, with
/// crash reports off unless it says otherwise. Takes no lock, and needs none to see a whole file.
[[nodiscard]] Settings read_settings(const std::filesystem::path& config_dir);

/// As `read_settings`, but nothing when the file is there and cannot be read.
[[nodiscard]] std::optional<Settings> try_read_settings(const std::filesystem::path& config_dir);

/// As `try_read_settings`, for a change: fails when the file cannot be read, and sets a damaged one aside.
Result<Settings> read_settings_to_change(const std::filesystem::path& config_dir);

/// Whether the user allows crash reports, read without the lock before anything else runs. A file that is there but
/// cannot be read just now may hold a no, so it counts as one: nothing is sent that the user may have refused.
[[nodiscard]] bool read_crash_report_consent(const std::filesystem::path& config_dir);

/// Creates the folder and replaces the file in one step. Changes go through `Store`, which holds the lock for this.
Result<> write_settings(const std::filesystem::path& config_dir, const Settings& settings);

}  // namespace tessolar::settings
