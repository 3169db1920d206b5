/*
 * Registers the commands for the Remote Script, automatic saving, live work and shared sounds, in
 * four groups that each take only the part of `LiveCommands` they need. Lambdas decode the
 * arguments' defaults and pass the work on to `live`. Where that work gives nothing back,
 * `empty_answer` turns success into `{}` and hands a failure on with its text. The autosave
 * commands and the view of a session run on the main thread, the others on the pool.
 */
#include "commands/live_commands.h"

#include "live/check.h"
#include "live/session/join.h"
#include "live/session/leave.h"
#include "live/session/steer.h"
#include "live/sounds/share.h"
#include "live/sounds/use.h"

namespace tessolar::commands {
namespace {

using Text = const std::string&;
using OptionalText = const std::optional<std::string>&;
using OptionalFlag = std::optional<bool>;

// Picks the library in a fixed order: with `choose` the dialog decides and `named_library` is
// ignored, otherwise the named one is used, and with neither the installer gets an empty optional.
// A `needsFolder` answer is a success and not a rejection, so the page can tell "ask for a folder"
// from an installation that failed with a text.
Result<json::Object> install_live_script(const LiveCommands& uses, OptionalText named_library, bool choose) {
    const json::Object needs_folder{{"needsFolder", true}};
    std::optional<Path> library;
    if (choose) {
        library = uses.dialogs.choose_folder("Choose your Ableton User Library");
        // A dialog without a choice ends here, before the installer is called, so nothing gets
        // installed.
        if (!library) return needs_folder;
    } else if (named_library) {
        library = to_path(*named_library);
    }
    TRY_ASSIGN(const auto installation, uses.installer.install_live_script(library));
    return installation == live::Installation::done ? json::Object{{"installed", true}} : needs_folder;
}

void add_script_commands(Table& table, const LiveCommands& uses) {
    // The link's state is read on each call and taken as one value, so `connected` and
    // `script_version` belong together.
    table.add("live_script_status", on_pool, takes(), [uses] {
        const auto link = link::link_status(uses.live.link);
        return uses.installer.current_live_script_status(link.connected, link.script_version);
    });
    table.add("install_live_script", on_pool, takes(optional_text("userLibrary"), optional_flag("choose")),
              [uses](OptionalText library, OptionalFlag choose) {
                  // Comparing the optional with true folds three cases into false: missing, null
                  // and an explicit false.
                  return install_live_script(uses, library, choose == true);
              });
    table.add("collab_live_check", on_pool, takes(), [uses] { return live::check_live(uses.live.link, uses.version); });
}

void add_autosave_commands(Table& table, settings::Store& settings) {
    table.add("autosave_status", on_main, takes(), [&settings] { return live::autosave_status(settings); });
    table.add("set_autosave", on_main, takes(flag("on")),
              [&settings](bool on) { return live::set_autosave(settings, on); });
}

void add_session_commands(Table& table, live::Live& live) {
    table.add("collab_live_session", on_main, takes(id("projectId")),
              [&live](Text project_id) { return live.session.live_session_view(project_id); });
    table.add("collab_live_join", on_pool, takes(id("projectId"), optional_flag("switch"), optional_flag("keep")),
              [&live](Text project_id, OptionalFlag switch_set, OptionalFlag keep) {
                  return join_live_work(live, project_id, {.switch_set = switch_set == true, .keep = keep == true});
              });
    // Success is answered whatever `leave_if_project` finds, so the page cannot learn from `{}`
    // whether there was anything to leave.
    table.add("collab_live_leave", on_pool, takes(id("projectId")), [&live](Text project_id) {
        leave_if_project(live, project_id);
        return json::Object{};
    });
    // A missing or null `peer` is passed on as an empty optional, not as an empty text, so
    // `send_follow` can tell the two apart.
    table.add(
        "collab_live_follow", on_pool, takes(id("projectId"), optional_text("peer")),
        [&live](Text project_id, OptionalText peer) { return empty_answer(send_follow(live, project_id, peer)); });
    table.add("collab_live_pointers", on_pool, takes(flag("on")),
              [&live](bool on) { return empty_answer(set_pointers(live, on)); });
}

// `track` is plain text and gets no identifier check, unlike `projectId`, which has passed
// `check_id` before these lambdas run.
void add_sound_commands(Table& table, live::Live& live) {
    table.add("collab_sound_share", on_pool, takes(id("projectId"), text("track")),
              [&live](Text project_id, Text track) { return empty_answer(sound_share_body(live, project_id, track)); });
    table.add("collab_sound_stop", on_pool, takes(id("projectId"), text("track")),
              [&live](Text project_id, Text track) { return empty_answer(stop_sound(live, project_id, track)); });
    table.add("collab_sound_use", on_pool, takes(id("projectId"), text("track"), flag("on")),
              [&live](Text project_id, Text track, bool on) {
                  return empty_answer(sound_use_body(live, project_id, track, on));
              });
}

}  // namespace

// Autosave shares the settings store that hangs on `live.collab`, so there is no second store to
// keep in step.
void add_live_commands(Table& table, const LiveCommands& uses) {
    add_script_commands(table, uses);
    add_autosave_commands(table, uses.live.collab.settings);
    add_session_commands(table, uses.live);
    add_sound_commands(table, uses.live);
}

}  // namespace tessolar::commands
