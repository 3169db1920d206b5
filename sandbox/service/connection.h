#pragma once

#include "sandbox/service/http.h"
#include "sandbox/service/listener.h"

namespace tessolar::sandbox {

/// Speaks HTTP/1.1 on the socket until either side ends the connection.
void serve_connection(Socket& socket, const Handler& handler);

}  // namespace tessolar::sandbox
