#pragma once

#include <string>

#include "base/result.h"
#include "os/tcp.h"

namespace tessolar::os {

/// The program at the other end of a loopback connection, as the system tells.
struct TcpPeer {
    /// Whether it runs as the user who runs us.
    bool is_our_user = false;
    /// The file name of its program, such as "Ableton Live 12 Suite.exe". On Linux, the name that it was started under.
    std::string program;
};

/// Fails when the system does not say who holds the other end, as it will not for another user's program.
Result<TcpPeer> loopback_peer(const TcpStream& stream);

}  // namespace tessolar::os
