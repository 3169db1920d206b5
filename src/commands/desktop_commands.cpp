/*
 * Answers what the web application asks about this computer, from the settings, the account, the
 * drive and start at login, and applies two switches. Everything here runs on the main thread
 * within the invoke, so none of these calls should wait for a network or another program.
 * `DesktopInfo` and `AccessState` get their JSON form from the `describe` overloads.
 */
#include "commands/desktop_commands.h"

#include <optional>
#include <vector>

#include "commands/names.h"
#include "json/record.h"

namespace tessolar::commands {

namespace {

// `desktop_info` sets only some of the fields; `platform`, `default_location` and `commands` keep
// the defaults given here.
struct DesktopInfo {
    /// The web application knows this program by its platform, so the Linux build says the same.
    std::string platform = "windows";
    std::string version;
    std::string computer_name;
    std::string mount;
    std::optional<std::string> mount_error;
    std::optional<std::string> location;
    std::string default_location{settings::default_location};
    bool autostart = false;
    bool crash_reports = false;
    bool has_token = false;
    std::optional<std::string> device_id;
    std::vector<std::string> commands{command_names.begin(), command_names.end()};
};
// The quoted keys are what the page reads. A member can be renamed without it noticing, a key
// cannot, and a new field needs an entry here to become part of the answer.
constexpr auto describe(json::Tag<DesktopInfo>) {
    using json::required;
    return json::record(
        "DesktopInfo",  //
        required("platform", &DesktopInfo::platform), required("version", &DesktopInfo::version),
        required("computerName", &DesktopInfo::computer_name), required("mount", &DesktopInfo::mount),
        required("mountError", &DesktopInfo::mount_error), required("location", &DesktopInfo::location),
        required("defaultLocation", &DesktopInfo::default_location), required("autostart", &DesktopInfo::autostart),
        required("crashReports", &DesktopInfo::crash_reports), required("hasToken", &DesktopInfo::has_token),
        required("deviceId", &DesktopInfo::device_id), required("commands", &DesktopInfo::commands));
}

/// Windows asks no permission for reading and driving another program's window.
struct AccessState {
    bool needed = false;
    bool granted = true;
};
constexpr auto describe(json::Tag<AccessState>) {
    return json::record("AccessState", json::required("needed", &AccessState::needed),
                        json::required("granted", &AccessState::granted));
}

// Any kind but the three named ends as "error", so a kind added to the enum reads as an error
// until it gets a line here.
std::string mount_word(const drive::MountState& state) {
    using enum drive::MountState::Kind;
    if (state.kind == idle) return "unmounted";
    if (state.kind == connecting) return "mounting";
    return state.kind == mounted ? "mounted" : "error";
}

// The mount state is read once, so that the word and the notice describe the same moment. Two
// reads could pair "mounted" with the notice of a state that has just passed.
DesktopInfo desktop_info(const DesktopCommands& uses) {
    const auto stored = uses.settings.load_settings();
    const auto drive_state = uses.drive.mount_state();
    return {
        .version = uses.version,
        .computer_name = uses.computer_name.empty() ? "This computer" : uses.computer_name,
        .mount = mount_word(drive_state),
        .mount_error = drive::mount_state_notice(drive_state),
        .location = stored.location,
        .autostart = uses.start_at_login.is_enabled(),
        .crash_reports = stored.crash_reports,
        .has_token = uses.account.counts_as_signed_in(),
        .device_id = stored.device_id,
    };
}

}  // namespace

// Lambdas that need `uses` hold a copy. The version and computer name are thereby fixed at
// registration, while settings, account and drive remain references, are read anew on each call
// and must outlive the table's use.
void add_desktop_commands(Table& table, const DesktopCommands& uses) {
    table.add("desktop_info", on_main, takes(), [uses] { return desktop_info(uses); });
    table.add("set_autostart", on_main, takes(flag("on")),
              [uses](bool on) { return uses.start_at_login.set_autostart(on); });
    table.add("access_status", on_main, takes(), [] { return AccessState{}; });
    table.add("access_ask", on_main, takes(), [] { return AccessState{}; });
    table.add("set_panel_mode", on_main, takes(flag("on")),
              [uses](bool on) { return empty_answer(uses.apply_panel_mode(on)); });
}

}  // namespace tessolar::commands
