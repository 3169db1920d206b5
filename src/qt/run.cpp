#include "qt/run.h"

#include <QApplication>
#include <QProcess>
#include <array>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include "app/host.h"
#include "base/diagnostics.h"
#include "qt/packaged_files.h"
#include "qt/program.h"
#include "qt/single_instance.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

constexpr int start_failure = 101;
constexpr auto storage_write_time = std::chrono::milliseconds(200);
/// The start page stays while the service cannot be reached, and the web application may be slow to load.
constexpr auto web_page_patience = std::chrono::seconds(2);

void describe_application(const config::Config& config) {
    QApplication::setApplicationName(to_qt(config::app_name));
    QApplication::setApplicationVersion(to_qt(config.version));
    QApplication::setDesktopFileName(to_qt(config::identifier));
    QApplication::setQuitOnLastWindowClosed(false);
}

Result<app::Afterwards> run_program(const app::Platform& platform, SingleInstance& instance, const Extras& extras) {
    // The engine takes far longer to start than the icon takes to decode.
    auto icon = std::async(std::launch::async, decode_program_icon);
    Program program(platform);
    QApplication::setWindowIcon(icon_of(icon.get()));
    instance.on_second_start([&](const auto& arguments) { return program.application.on_second_start(arguments); });
    TRY(program.application.setup_app());
    // The tray and the background work would take the main thread from the engine while the user waits for the web
    // application.
    Result<> finished = {};
    program.main_window.after_web_page(
        [&] {
            finished = program.application.finish_setup();
            if (!finished) QApplication::exit();
        },
        web_page_patience);
    if (extras.after_setup) extras.after_setup(program);

    // When the user logs off, Windows ends the process right after this signal, and `exec` never returns.
    auto afterwards = app::Afterwards::exit;
    QObject::connect(qApp, &QApplication::aboutToQuit, &program.profile, [&] {
        instance.begin_quitting();
        afterwards = program.application.on_exit();
    });
    QApplication::exec();
    TRY(finished);
    return afterwards;
}

/// The engine writes cookies to disk in batches, and writes the last batch only once its own threads have let go of
/// the profile. Shut down at once, it now and then loses that batch, a fresh sign-in among it. Qt has no call that
/// writes them out, nor a signal for when the engine is done, so it gets a moment. Nothing of the program is left to
/// serve events, so the main thread just waits.
void let_engine_write_storage() {
    std::this_thread::sleep_for(storage_write_time);
}

Result<app::Afterwards> run_single_instance(const app::Platform& platform, const Extras& extras) {
    SingleInstance instance(platform.places.local_data, extras.instance_patience);
    TRY_ASSIGN(const auto role, instance.claim(platform.launch.arguments));
    if (role == SingleInstance::Role::second_start) return app::Afterwards::exit;
    if (role == SingleInstance::Role::unanswered) {
        diagnose("Tessolar is already running but does not answer, so this start ends.");
        return app::Afterwards::exit;
    }

    const auto afterwards = run_program(platform, instance, extras);
    let_engine_write_storage();
    return afterwards;
}

}  // namespace

int run(config::Config config, int argc, char** argv, const Extras& extras) {
    prepare_web_engine(extras.browser_flags);
    app::Host host(std::move(config), argc, argv);
    const auto platform = host.platform();

    // Share links arrive on the command line, and Qt would obey switches in it: one of them opens a debugging port.
    int name_count = 1;
    std::array<char*, 2> name_only{argv[0], nullptr};
    const QApplication toolkit(name_count, name_only.data());
    describe_application(platform.config);

    const auto afterwards = run_single_instance(platform, extras);
    if (!afterwards) {
        diagnose("error while building Tessolar: {}", afterwards.error());
        return start_failure;
    }
    if (*afterwards == app::Afterwards::restart && !QProcess::startDetached(path_to_qt(platform.places.program), {})) {
        return start_failure;
    }
    return 0;
}

}  // namespace tessolar::qt
