#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace tessolar::sandbox {

/// One accepted connection, plain or TLS. Both calls block, and fail at once when the listener is being destroyed.
class Socket {
public:
    virtual ~Socket() = default;

    /// Gives the number of bytes read; 0 when the connection has ended.
    virtual std::size_t read(std::span<char> buffer) = 0;
    virtual bool write(std::string_view bytes) = 0;
};

/// Listens on 127.0.0.1 and serves each connection on a thread of its own, so that idle clients hold nobody up.
/// Destruction ends every connection and joins its thread.
class Listener {
public:
    struct Options {
        std::uint16_t port = 0;
        std::filesystem::path certificate;  ///< Empty for no TLS.
        std::filesystem::path private_key;
    };

    /// Throws when the port is taken or the certificate cannot be used.
    Listener(const Options& options, std::function<void(Socket&)> serve);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    [[nodiscard]] std::uint16_t port() const;

private:
    class Acceptor;
    std::unique_ptr<Acceptor> acceptor_;
};

}  // namespace tessolar::sandbox
