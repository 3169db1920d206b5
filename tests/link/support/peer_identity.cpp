/*
 * Picks how a test link learns who connected: by the real lookup, or under Wine by a fixed answer.
 */
#include "link/support/peer_identity.h"

#include "os/environment.h"
#include "os/tcp_peer.h"

namespace tessolar::test {

// A Windows build counts as running under Wine when this variable is set, whatever its value.
bool is_under_wine() {
    return os::on_windows && os::environment_variable("WINEDLLOVERRIDES").has_value();
}

link::PeerIdentity identify_peer() {
    if (!is_under_wine()) return os::loopback_peer;
    return [](const os::TcpStream&) -> Result<os::TcpPeer> {
        return os::TcpPeer{.is_our_user = true, .program = std::string(live_stand_in)};
    };
}

}  // namespace tessolar::test
