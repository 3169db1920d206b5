#include "app/shut_down.h"

#include "app/modules.h"
#include "base/scope_exit.h"

namespace tessolar::app {

void stop_drive_and_engine(Modules& app) {
    app.engine.stop_engine();
}

void quit_app(Modules& app) {
    app.threads.spawn("quit", [&app] {
        const ScopeExit exit([&app] { app.loop.exit(); });
        stop_drive_and_engine(app);
    });
}

void shut_down(Modules& app) {
    app.loop.close();
    stop_drive_and_engine(app);
    app.threads.stop_and_join();
}

}  // namespace tessolar::app
