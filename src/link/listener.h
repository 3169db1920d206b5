#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json/value.h"
#include "link/live_link.h"
#include "link/process_watcher.h"
#include "os/tcp_peer.h"

namespace tessolar::link {

/// Who hears the script's news. All but `saved` run on the listener's thread, and must not wait for the script.
struct LinkHandlers {
    /// Live said hello, shows another set, or is gone.
    std::function<void()> status_changed = [] {};
    /// The user saved a set (see `SaveReport`). The calls run on a thread of the set's own, one after the other, and
    /// of the saves that come meanwhile only the newest is handed on.
    SaveHook saved = [](auto&&...) {};
    /// These two get the whole message.
    std::function<void(const json::Value& message)> session_state = [](auto&&) {};
    std::function<void(const json::Value& message)> pointer = [](auto&&) {};
};

/// Who holds the other end of a connection: `os::loopback_peer`, or a double.
using PeerIdentity = std::function<Result<os::TcpPeer>(const os::TcpStream& stream)>;

/// Serves one script after the other on the loopback port, until the thread is to stop. Only Live, run by our user,
/// is served, as `identify` tells.
void run_live_link_listener(LiveLink& link, std::uint16_t port, const LinkHandlers& handlers,
                            const PeerIdentity& identify);

/// Starts the Live process watcher and the listener.
void start_live_link_threads(LiveLink& link, std::uint16_t port, LinkHandlers handlers, ProgramList running_programs,
                             PeerIdentity identify);

}  // namespace tessolar::link
