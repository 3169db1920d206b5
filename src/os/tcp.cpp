#include "os/tcp.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <optional>

#include "base/stop.h"
#include "os/error.h"

namespace tessolar::os {
namespace {

using asio::ip::tcp;

#ifdef _WIN32
// Windows lets a port be bound again at once by itself. Its option of that name would let others take the port over.
constexpr bool reuse_address = false;

void keep_from_children(SOCKET socket) {
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}
#else
constexpr bool reuse_address = true;

void keep_from_children(int socket) {
    fcntl(socket, F_SETFD, FD_CLOEXEC);
}
#endif

std::unexpected<std::string> failure(const asio::error_code& error) {
    return fail(error.category() == asio::error::get_system_category() ? error_from_code(error.value()).text
                                                                       : error.message());
}

tcp::endpoint loopback(std::uint16_t port) {
    return {asio::ip::address_v4::loopback(), port};
}

/// Lets one pending operation finish, unless the limit passes or the thread is asked to stop first.
void run_one(asio::io_context& io, std::chrono::milliseconds limit) {
    io.restart();
    const std::stop_callback release(current_stop_token(), [&io] { io.stop(); });
    io.run_one_for(limit);
}

class Stream final : public TcpStream {
public:
    tcp::socket& socket() { return socket_; }

    Result<> prepare() {
        keep_from_children(socket_.native_handle());
        asio::error_code error;
        socket_.set_option(tcp::no_delay(true), error);  // only a matter of speed
        socket_.non_blocking(true, error);
        if (error) return failure(error);
        return {};
    }

    Result<std::size_t> read_some(std::span<char> buffer, std::chrono::milliseconds limit) override {
        TRY_ASSIGN(const auto count, read_now(buffer));
        if (count > 0) return count;
        wait_until_readable(limit);
        return read_now(buffer);
    }

    Result<std::size_t> write_some(std::string_view bytes) override {
        asio::error_code error;
        const auto count = socket_.write_some(asio::buffer(bytes.data(), bytes.size()), error);
        return count_or_failure(count, error);
    }

    void shut_down() override {
        asio::error_code already_ended;
        socket_.shutdown(tcp::socket::shutdown_both, already_ended);
    }

    std::uint16_t local_port() const override {
        asio::error_code error;
        const auto end = socket_.local_endpoint(error);
        return error ? 0 : end.port();
    }

    std::uint16_t peer_port() const override {
        asio::error_code error;
        const auto end = socket_.remote_endpoint(error);
        return error ? 0 : end.port();
    }

private:
    static Result<std::size_t> count_or_failure(std::size_t count, const asio::error_code& error) {
        if (error && error != asio::error::would_block && error != asio::error::interrupted) return failure(error);
        return count;
    }

    Result<std::size_t> read_now(std::span<char> buffer) {
        asio::error_code error;
        const auto count = socket_.read_some(asio::buffer(buffer.data(), buffer.size()), error);
        return count_or_failure(count, error);
    }

    void wait_until_readable(std::chrono::milliseconds limit) {
        if (!std::exchange(waiting_, true)) {
            socket_.async_wait(tcp::socket::wait_read, [this](const asio::error_code&) { waiting_ = false; });
        }
        run_one(io_, limit);
    }

    asio::io_context io_;
    tcp::socket socket_{io_};
    bool waiting_ = false;  ///< A wait that ran out stays pending for the next read.
};

class Listener final : public TcpListener {
public:
    Result<> listen(std::uint16_t port) {
        try {
            acceptor_ = tcp::acceptor(io_, loopback(port), reuse_address);
        } catch (const asio::system_error& refusal) {
            return failure(refusal.code());
        }
        keep_from_children(acceptor_.native_handle());
        return {};
    }

    std::uint16_t port() const override { return acceptor_.local_endpoint().port(); }

    Result<std::shared_ptr<TcpStream>> accept() override {
        auto stream = std::make_shared<Stream>();
        if (const auto error = accept_into(stream->socket())) return failure(error);

        asio::error_code error;
        const auto peer = stream->socket().remote_endpoint(error);
        if (error) return failure(error);
        if (!peer.address().is_loopback()) return failure(asio::error::access_denied);

        TRY(stream->prepare());
        return stream;
    }

private:
    asio::error_code accept_into(tcp::socket& socket) {
        std::optional<asio::error_code> outcome;
        acceptor_.async_accept(socket, [&outcome](const asio::error_code& error) { outcome = error; });
        while (!outcome && !stop_requested()) run_one(io_, std::chrono::hours(1));
        if (!outcome) {
            acceptor_.cancel();
            io_.restart();
            io_.run();
        }
        return outcome.value_or(asio::error::operation_aborted);
    }

    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
};

}  // namespace

Result<std::shared_ptr<TcpStream>> TcpStream::connect_loopback(std::uint16_t port) {
    auto stream = std::make_shared<Stream>();
    asio::error_code error;
    stream->socket().connect(loopback(port), error);
    if (error) return failure(error);
    TRY(stream->prepare());
    return stream;
}

Result<std::unique_ptr<TcpListener>> TcpListener::on_loopback(std::uint16_t port) {
    auto listener = std::make_unique<Listener>();
    TRY(listener->listen(port));
    return listener;
}

}  // namespace tessolar::os
