#pragma once

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "base/guarded.h"

namespace tessolar::http {

/// The open connections of a client. libcurl keeps them in multi handles, which only one thread may use at a time,
/// so each transfer borrows a whole one.
class ConnectionPool {
public:
    using Connections = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

    /// The handle that was used last, or a new one. Null when libcurl cannot make one.
    [[nodiscard]] Connections borrow();
    void give_back(Connections connections);

private:
    Guarded<std::vector<Connections>> idle_;
};

}  // namespace tessolar::http
