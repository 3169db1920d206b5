#include "link/listener.h"

#include "base/diagnostics.h"
#include "link/connection.h"
#include "link/process_watcher.h"

namespace tessolar::link {
namespace {

constexpr Duration listen_retry_delay = 10s;

/// Only Live, run by our user, may hold the link. Any other program could take the live-work pass that the link hands
/// to the script, and speak for Live.
bool is_live(const os::TcpStream& stream, const PeerIdentity& identify) {
    const auto peer = identify(stream);
    if (!peer) {
        diagnose("[live] refused a connection: {}", peer.error());
    } else if (!peer->is_our_user) {
        diagnose("[live] refused a connection from another user's program");
    } else if (!is_live_exe_name(peer->program)) {
        diagnose("[live] refused a connection from {}", peer->program);
    } else {
        return true;
    }
    return false;
}

/// Serves Live's connections, each on a thread of its own, so that a newer one can take the place of one that hangs.
void serve_scripts(LiveLink& link, os::TcpListener& listener, const LinkHandlers& handlers,
                   const PeerIdentity& identify) {
    link.port = listener.port();
    std::shared_ptr<os::TcpStream> current;
    std::optional<ScopedThread> serving;
    while (!stop_requested()) {
        const auto stream = listener.accept();
        if (!stream || !is_live(**stream, identify)) continue;
        // Ends the connection before, which may be that of a Live that hangs or was ended without a word, as if it had
        // closed it, and waits until it is forgotten.
        if (current) current->shut_down();
        if (serving) serving->join();
        current = *stream;
        serving.emplace([&link, &handlers, stream = *stream] {
            link.threads.run_guarded("Live connection", [&] { serve_live_link_connection(link, stream, handlers); });
        });
    }
}

}  // namespace

void run_live_link_listener(LiveLink& link, std::uint16_t port, const LinkHandlers& handlers,
                            const PeerIdentity& identify) {
    run_steps(link.clock, [&] {
        if (const auto listener = os::TcpListener::on_loopback(port)) {
            serve_scripts(link, **listener, handlers, identify);
        } else {
            diagnose("[live] cannot listen on {} ({}); trying again in 10 s", formatted("127.0.0.1:{}", port),
                     listener.error());
        }
        return listen_retry_delay;
    });
}

void start_live_link_threads(LiveLink& link, std::uint16_t port, LinkHandlers handlers, ProgramList running_programs,
                             PeerIdentity identify) {
    link.threads.spawn("Live process watcher", [&link, running_programs = std::move(running_programs)] {
        watch_live_process(link, running_programs);
    });
    link.threads.spawn("Live link", [&link, port, handlers = std::move(handlers), identify = std::move(identify)] {
        run_live_link_listener(link, port, handlers, identify);
    });
}

}  // namespace tessolar::link
