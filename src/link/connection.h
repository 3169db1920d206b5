#pragma once

#include <memory>

#include "link/listener.h"

namespace tessolar::link {

/// Reads a script's messages and pings it, on the calling thread, until the connection is over.
void serve_live_link_connection(LiveLink& link, const std::shared_ptr<os::TcpStream>& stream,
                                const LinkHandlers& handlers);

}  // namespace tessolar::link
