#include "app/command_wiring.h"

#include "app/modules.h"
#include "commands/collab_commands.h"
#include "commands/desktop_commands.h"
#include "commands/drive_commands.h"
#include "commands/live_commands.h"
#include "commands/sign_in_commands.h"
#include "commands/upkeep_commands.h"

namespace tessolar::app {

void add_commands(Modules& app) {
    add_desktop_commands(app.commands,
                         {
                             .version = app.config.version,
                             .computer_name = app.places.computer_name,
                             .settings = app.settings,
                             .account = app.account,
                             .start_at_login = app.start_at_login,
                             .drive = app.drive.manager,
                             .apply_panel_mode = [&app](bool on) { return app.panel.apply_panel_mode(on); },
                         });
    add_sign_in_commands(app.commands,
                         {.token_prefix = app.config.token_prefix, .account = app.account, .drive = app.drive});
    add_drive_commands(app.commands, app.drive);
    add_upkeep_commands(app.commands,
                        {.settings = app.settings, .crash_reports = app.crash_reports, .updates = app.updates});
    add_collab_commands(app.commands, {
                                          .collab = app.collab,
                                          .dialogs = app.toolkit.dialogs,
                                          .in_live_work =
                                              [&app](std::string_view project_id) {
                                                  return app.live.session.live_set_path_for(project_id).has_value();
                                              },
                                      });
    add_live_commands(app.commands, {
                                        .version = app.config.version,
                                        .live = app.live,
                                        .installer = app.script_installer,
                                        .dialogs = app.toolkit.dialogs,
                                    });
}

}  // namespace tessolar::app
