/*
 * Accepts loopback connections and gives each a thread that makes blocking calls out of
 * asynchronous operations. One accepting thread runs the acceptor's context and owns the list of
 * clients, while each client has a context of its own. An accepted client shakes hands if TLS is
 * on, runs the serve function, closes its socket and marks itself finished; a later accept removes
 * it. Destruction stops the accepting thread first, and then closes and joins the clients one by
 * one.
 */
#include "sandbox/service/listener.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/ssl.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <list>
#include <optional>
#include <thread>
#include <utility>

namespace tessolar::sandbox {
namespace {

using asio::ip::tcp;

/// A socket and the thread that serves it. Every operation runs on a context of its own, because closing through
/// that context is the one portable way to release a thread that waits for its peer.
class Client final : public Socket {
public:
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() override {
        // Posted, so that the thread blocked in await does the closing itself. That cancels its
        // pending operation, the read or write fails, and serve can return. A client that was
        // never accepted has no thread to join.
        asio::post(context_, [this] { close(); });
        if (thread_.joinable()) thread_.join();
    }

    tcp::socket& socket() { return socket_; }
    [[nodiscard]] bool finished() const { return finished_; }

    // The thread keeps a reference to serve, which must therefore outlive it. The Acceptor
    // declares serve_ before clients_, so the clients are destroyed first.
    void start(std::optional<asio::ssl::context>& tls, const std::function<void(Socket&)>& serve) {
        asio::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        if (tls) secure_.emplace(socket_, *tls);
        thread_ = std::thread([this, &serve] {
            if (shake_hands()) serve(*this);
            close();
            // Set last, because the accepting thread may then destroy this client, and the join in
            // the destructor has next to nothing left to wait for.
            finished_ = true;
        });
    }

    std::size_t read(std::span<char> buffer) override {
        const auto target = asio::buffer(buffer.data(), buffer.size());
        const auto count = await([&](const Done& done) {
            secure_ ? secure_->async_read_some(target, done) : socket_.async_read_some(target, done);
        });
        // A failed read and the end of the stream both give 0.
        return count.value_or(0);
    }

    bool write(std::string_view bytes) override {
        const auto source = asio::buffer(bytes);
        const auto count = await([&](const Done& done) {
            // async_write goes on until all bytes are written or an error occurs, so a partial
            // write is never reported as success.
            secure_ ? asio::async_write(*secure_, source, done) : asio::async_write(socket_, source, done);
        });
        return count.has_value();
    }

private:
    struct Done {
        std::optional<std::size_t>* result;
        // The default count lets a handshake, which reports only an error, use the same handler. A
        // handshake that succeeds thus gives 0, which still differs from no result.
        void operator()(asio::error_code error, std::size_t count = 0) const {
            if (!error) *result = count;
        }
    };

    /// Starts one operation and waits for it. None when it failed.
    template <class Start>
    std::optional<std::size_t> await(Start start) {
        std::optional<std::size_t> result;
        start(Done{&result});
        // A run that has finished its work leaves the context stopped, and without the restart the
        // next run would return at once.
        context_.restart();
        context_.run();
        return result;
    }

    bool shake_hands() {
        if (!secure_) return true;
        return await([&](const Done& done) { secure_->async_handshake(asio::ssl::stream_base::server, done); })
            .has_value();
    }

    /// Shuts down first: a child process of the test may have inherited the descriptor.
    void close() {
        asio::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    asio::io_context context_;
    tcp::socket socket_{context_};
    std::optional<asio::ssl::stream<tcp::socket&>> secure_;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

std::optional<asio::ssl::context> make_tls(const Listener::Options& options) {
    if (options.certificate.empty()) return std::nullopt;
    asio::ssl::context tls(asio::ssl::context::tls_server);
    tls.use_certificate_chain_file(options.certificate.string());
    tls.use_private_key_file(options.private_key.string(), asio::ssl::context::pem);
    return tls;
}

}  // namespace

class Listener::Acceptor {
public:
    // Members are initialised in the order of their declaration, so a bad certificate throws
    // before the port is bound. The port is read back from the socket, because with port 0 the
    // system picks one.
    Acceptor(const Options& options, std::function<void(Socket&)> serve)
        : serve_(std::move(serve)),
          tls_(make_tls(options)),
          acceptor_(context_, {asio::ip::address_v4::loopback(), options.port}, options.port != 0),
          port_(acceptor_.local_endpoint().port()) {
        // Comes before the thread, as run would return at once with no accept pending.
        accept_next();
        thread_ = std::thread([this] { context_.run(); });
    }

    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;
    ~Acceptor() {
        // The close makes the pending accept complete; its handler sees the closed acceptor and
        // starts no other, so run ends and the join returns.
        asio::post(context_, [this] { acceptor_.close(); });
        thread_.join();
    }

    [[nodiscard]] std::uint16_t port() const { return port_; }

private:
    void accept_next() {
        std::erase_if(clients_, [](const Client& client) { return client.finished(); });
        // A list never moves its elements, so the reference stays good while the accept is
        // pending, and so does the address that the client's thread uses.
        auto& client = clients_.emplace_back();
        acceptor_.async_accept(client.socket(), [this, &client](asio::error_code error) {
            if (!acceptor_.is_open()) return;
            error ? clients_.pop_back() : client.start(tls_, serve_);
            accept_next();
        });
    }

    std::function<void(Socket&)> serve_;
    std::optional<asio::ssl::context> tls_;
    asio::io_context context_;
    tcp::acceptor acceptor_;
    std::uint16_t port_;
    std::list<Client> clients_;
    std::thread thread_;
};

Listener::Listener(const Options& options, std::function<void(Socket&)> serve)
    : acceptor_(std::make_unique<Acceptor>(options, std::move(serve))) {}

// Defined here because unique_ptr needs the complete Acceptor to delete it.
Listener::~Listener() = default;

std::uint16_t Listener::port() const {
    return acceptor_->port();
}

}  // namespace tessolar::sandbox
