#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "http/request.h"

namespace tessolar::http {

class ConnectionPool;
class Transfer;

/// An answer whose status and headers have arrived. The body is read on demand, and need not be read at all.
class Response {
public:
    explicit Response(std::unique_ptr<Transfer> transfer);
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    ~Response();

    [[nodiscard]] int status() const;

    /// The first header of that name, in any case.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;

    /// Waits for the next piece of the body: as long as the request's `piece_size` when the network keeps up, and empty
    /// at the end.
    /// The piece is valid until the next call. A body that is cut off ends in a failure.
    Result<std::string_view, Failure> read();

    /// The rest of the body, if it has at most `limit` bytes.
    Result<std::string, Failure> read_all(std::size_t limit);

private:
    std::unique_ptr<Transfer> transfer_;
};

/// A blocking HTTP/1.1 client. Any number of threads may use one at once; its requests, and those of its copies,
/// reuse its connections. Every wait ends at once when `current_stop_token()` is stopped.
///
/// Addresses come from outside, so it speaks http and https only, always checks certificates, and uses no proxy for
/// loopback. It follows up to five redirects, with the same method and body unless the status is 303, and sends
/// Authorization and Cookie to the request's own origin only. An answer that came before all of the body went out is
/// a failure of the connection, unless it is an error status or a redirect that sends the body again.
class Client {
public:
    explicit Client(Options options);

    /// Sends the request and waits for the status and the headers.
    Result<Response, Failure> send(Request request) const;

private:
    Options options_;
    std::shared_ptr<ConnectionPool> connections_;
};

}  // namespace tessolar::http
