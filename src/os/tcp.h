#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/result.h"

// TCP between programs on this computer. Failures are the system's own words. A wait ends early when the calling thread
// is asked to stop.

namespace tessolar::os {

/// One thread may read while another writes or shuts down.
class TcpStream {
public:
    static Result<std::shared_ptr<TcpStream>> connect_loopback(std::uint16_t port);

    virtual ~TcpStream() = default;

    /// The number of bytes that arrived within that much real time, which may be 0. Fails once the stream has ended.
    virtual Result<std::size_t> read_some(std::span<char> buffer, std::chrono::milliseconds limit) = 0;

    /// The number of bytes that the system had room for, which may be 0. Never waits.
    virtual Result<std::size_t> write_some(std::string_view bytes) = 0;

    /// Ends both directions.
    virtual void shut_down() = 0;

    /// The ports of the two ends, or 0 when the system cannot tell.
    [[nodiscard]] virtual std::uint16_t local_port() const = 0;
    [[nodiscard]] virtual std::uint16_t peer_port() const = 0;
};

class TcpListener {
public:
    /// Listens on 127.0.0.1. Port 0 stands for any free one.
    static Result<std::unique_ptr<TcpListener>> on_loopback(std::uint16_t port);

    virtual ~TcpListener() = default;

    virtual std::uint16_t port() const = 0;

    /// Waits for the next connection. Fails for one that does not come from this computer.
    virtual Result<std::shared_ptr<TcpStream>> accept() = 0;
};

}  // namespace tessolar::os
