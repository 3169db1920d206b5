/*
 * Reports on the installed script and installs or updates it, on request or at launch. Both ways
 * find the bundled copy and the library through the same helpers and hand them to
 * `install_script_files` while holding `installing_`. The status is read from the disk each time
 * and nothing is cached, so a changed library setting counts from the next call.
 */
#include "live/script/installer.h"

#include <algorithm>

#include "base/diagnostics.h"
#include "live/script/folders.h"
#include "live/script/old_test_script.h"
#include "live/script/version.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

/// Looks for the old test script in the library and in `script_folders`.
LiveScriptStatus live_script_status_of(const Path& bundled, const Path& library, std::vector<Path> script_folders) {
    const Path installed = installed_script_dir(library);
    script_folders.push_back(remote_scripts_dir(library));
    const auto has_old_script = [](const Path& folder) { return find_old_test_script(folder).has_value(); };
    return {
        .installed = holds_script(installed),
        .installed_version = read_script_version(installed),
        .bundled_version = read_script_version(bundled),
        .user_library = to_text(library),
        .old_test_script = std::ranges::any_of(script_folders, has_old_script),
    };
}

/// Only an install that did not finish leaves its staging folder, and it may have left no script or part of one.
bool was_cut_off(const Path& library) {
    return os::is_folder(staging_script_dir(library));
}

// Without a readable bundled version there is nothing to compare with, so nothing is done. A
// leftover staging folder comes before the version check, since a partly copied script may already
// show the new version. With no script installed, only an old test script calls for one. Otherwise
// an installed version equal to the bundled one or newer stays, and an unreadable one is replaced.
bool needs_update(const LiveScriptStatus& status, const Path& library) {
    if (!status.bundled_version) return false;
    if (was_cut_off(library)) return true;
    if (!status.installed) return status.old_test_script;
    return !status.installed_version || !version_at_least(*status.installed_version, *status.bundled_version);
}

}  // namespace

Path ScriptInstaller::user_library_dir() const {
    const auto chosen = settings_.load_settings().collab_user_library;
    return chosen ? to_path(*chosen) : default_user_library(places_);
}

LiveScriptStatus ScriptInstaller::current_live_script_status(bool connected,
                                                             std::optional<std::string> connected_version) const {
    auto status =
        live_script_status_of(bundled_script_dir(places_), user_library_dir(), live_user_script_dirs(places_));
    status.connected = connected;
    status.connected_version = std::move(connected_version);
    return status;
}

Result<Installation> ScriptInstaller::install_live_script(const std::optional<Path>& chosen_library) {
    if (chosen_library) {
        TRY(check_user_library_folder(*chosen_library));
        TRY(settings_.set_user_library(to_text(*chosen_library)));
    }
    // Taken from the argument rather than read back, so another thread's change of the setting
    // cannot redirect this install.
    const Path library = chosen_library ? *chosen_library : user_library_dir();
    const std::scoped_lock lock(installing_);
    return install_script_files(bundled_script_dir(places_), library);
}

void ScriptInstaller::update_live_script_at_launch() {
    // Clears only the folders of Live's own versions. An old test script in the User Library stays
    // for now, because `needs_update` takes it as the sign to install the new script, and the
    // install then removes it.
    remove_old_test_scripts(live_user_script_dirs(places_));
    const auto updated = update_script_if_needed();
    if (!updated) {
        diagnose("[install] could not update the Live script: {}", updated.error());
    } else if (*updated) {
        diagnose("[install] the Live script was updated");
    }
}

Result<bool> ScriptInstaller::update_script_if_needed() {
    const Path bundled = bundled_script_dir(places_);
    const Path library = user_library_dir();
    // Held from before the check: the staging folder of an install running on another thread would
    // otherwise look like one that was cut off.
    const std::scoped_lock lock(installing_);
    // No further folders are passed, so only an old test script in the library itself counts here.
    if (!needs_update(live_script_status_of(bundled, library, {}), library)) return false;
    TRY_ASSIGN(const auto installation, install_script_files(bundled, library));
    // A library that does not exist gives false, which the launch treats as nothing to report.
    return installation == Installation::done;
}

}  // namespace tessolar::live
