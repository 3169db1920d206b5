#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "base/path.h"
#include "base/result.h"
#include "json/record.h"
#include "live/script/files.h"
#include "os/places.h"
#include "settings/store.h"

namespace tessolar::live {

struct LiveScriptStatus {
    bool installed = false;
    std::optional<std::string> installed_version;
    std::optional<std::string> bundled_version;
    bool connected = false;
    std::optional<std::string> connected_version;
    std::string user_library;
    bool old_test_script = false;
};
constexpr auto describe(json::Tag<LiveScriptStatus>) {
    return json::record("LiveScriptStatus", json::required("installed", &LiveScriptStatus::installed),
                        json::optional("installedVersion", &LiveScriptStatus::installed_version),
                        json::optional("bundledVersion", &LiveScriptStatus::bundled_version),
                        json::required("connected", &LiveScriptStatus::connected),
                        json::optional("connectedVersion", &LiveScriptStatus::connected_version),
                        json::required("userLibrary", &LiveScriptStatus::user_library),
                        json::required("oldTestScript", &LiveScriptStatus::old_test_script));
}

/// Looks after the Remote Script in Ableton's User Library. Callable from any thread; one install runs at a time.
class ScriptInstaller {
public:
    ScriptInstaller(const os::Places& places, settings::Store& settings) : places_(places), settings_(settings) {}

    /// The library that the user chose, or else the default one. It need not exist.
    [[nodiscard]] Path user_library_dir() const;

    /// What is on the disk now, together with what the link knows of the running script.
    [[nodiscard]] LiveScriptStatus current_live_script_status(bool connected,
                                                              std::optional<std::string> connected_version) const;

    /// A chosen library is checked and remembered first, and stays so even when the install fails.
    Result<Installation> install_live_script(const std::optional<Path>& chosen_library);

    /// Removes the old test script and brings an installed script up to date. A computer that has neither gets the
    /// script only when the user asks for it. Failures are logged.
    void update_live_script_at_launch();

private:
    Result<bool> update_script_if_needed();

    const os::Places& places_;
    settings::Store& settings_;
    std::mutex installing_;
};

}  // namespace tessolar::live
