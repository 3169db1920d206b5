#include "link/listener.h"

#include "base/diagnostics.h"
#include "link/connection.h"
#include "link/process_watcher.h"

namespace tessolar::link {
namespace {

constexpr Duration listen_retry_delay = 10s;

void serve_scripts(LiveLink& link, os::TcpListener& listener, const LinkHandlers& handlers) {
    link.port = listener.port();
    while (!stop_requested()) {
        if (const auto stream = listener.accept()) {
            link.threads.run_guarded("Live connection", [&] { serve_live_link_connection(link, *stream, handlers); });
        }
    }
}

}  // namespace

void run_live_link_listener(LiveLink& link, std::uint16_t port, const LinkHandlers& handlers) {
    run_steps(link.clock, [&] {
        if (const auto listener = os::TcpListener::on_loopback(port)) {
            serve_scripts(link, **listener, handlers);
        } else {
            diagnose("[live] cannot listen on {} ({}); trying again in 10 s", formatted("127.0.0.1:{}", port),
                     listener.error());
        }
        return listen_retry_delay;
    });
}

void start_live_link_threads(LiveLink& link, std::uint16_t port, LinkHandlers handlers, ProgramList running_programs) {
    link.threads.spawn("Live process watcher", [&link, running_programs = std::move(running_programs)] {
        watch_live_process(link, running_programs);
    });
    link.threads.spawn("Live link",
                       [&link, port, handlers = std::move(handlers)] { run_live_link_listener(link, port, handlers); });
}

}  // namespace tessolar::link
