// The real program, pointed at the stand-ins. The harness says where they are through the environment, which leaves
// the command line to the program and survives the restart after an update. The product's `main` has none of this.

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>

#include "config/config.h"
#include "os/environment.h"
#include "qt/program.h"
#include "qt/run.h"
#include "qt/text.h"

namespace {

using namespace tessolar;

std::string setting(const std::string& name) {
    return os::environment_variable("TESSOLAR_SANDBOX_" + name).value_or("");
}

config::Config sandbox_config() {
    auto config = config::built_in_config();
    config.web_app_origin = setting("ORIGIN");
    config.token_prefix = "tsl_";  // as the stand-in service makes them
    config.extra_certificate_authority = setting("AUTHORITY");
    config.link_port = static_cast<std::uint16_t>(std::stoi(setting("LINK_PORT")));
    // Whatever this build was configured with, the sandbox reaches nothing but its own service.
    config.update_endpoint = config.web_app_origin + "/desktop/latest.json";
    config.update_public_key = setting("UPDATE_KEY");
    config.report_endpoint = setting("REPORT_ENDPOINT");
    return config;
}

/// For the tests of the page bridge: the overlay over a fixed area, and a window that shows the web application
/// without being the main one. The product has no way to get a window like that.
void open_other_windows(qt::Program& program) {
    std::ignore = program.overlay_window.open();
    program.overlay_window.place({100, 100}, {600, 400});
    program.overlay_window.show();

    auto* stray = new qt::WebView(program.profile, program.application, "stray",
                                  {.on_navigation = [](const std::string&) { return true; }});
    stray->load(qt::url_to_qt(setting("ORIGIN") + "/desktop/setup#stray"));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, stray, &QObject::deleteLater);
}

}  // namespace

int main(int argc, char** argv) {
    if (setting("ORIGIN").empty()) {
        std::fputs("Start this through scripts/sandbox.\n", stderr);
        return 2;
    }
    qt::Extras extras{.browser_flags = setting("BROWSER_FLAGS")};
    if (!setting("OTHER_WINDOWS").empty()) extras.after_setup = open_other_windows;
    // For the tests of a second start, which would otherwise wait half a minute for an instance that does not answer.
    if (const auto patience = setting("INSTANCE_PATIENCE_MS"); !patience.empty()) {
        extras.instance_patience = std::chrono::milliseconds(std::stoi(patience));
    }
    return qt::run(sandbox_config(), argc, argv, extras);
}
