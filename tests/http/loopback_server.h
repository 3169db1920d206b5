/*
 * Runs a cpp-httplib server on a thread of its own, so that a test can be its client in the same
 * process. The constructor returns once the server is running. Handlers run on the server's
 * threads, which is why the noted requests sit behind a lock and are handed out as a copy.
 */
#pragma once

#include <httplib.h>

#include <memory>
#include <thread>

#include "base/format.h"
#include "base/guarded.h"
#include "base/support/eventually.h"

namespace tessolar::test {

/// A server on a free loopback port that notes every request and hands it to one function.
class LoopbackServer {
public:
    using Handler = httplib::Server::Handler;

    explicit LoopbackServer(const Handler& handler,
                            std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        const Handler noting = [this, handler](const httplib::Request& request, httplib::Response& response) {
            // Noted before the handler runs, so a test can see a request that is still waiting for
            // its answer.
            seen_.lock()->push_back(request);
            handler(request, response);
        };
        server_->Get(".*", noting).Post(".*", noting).Put(".*", noting).Delete(".*", noting).set_tcp_nodelay(true);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::jthread([this] { server_->listen_after_bind(); });
        if (!eventually([this] { return server_->is_running(); })) throw std::runtime_error("no server");
    }

    ~LoopbackServer() { server_->stop(); }

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(std::string_view path = "/") const {
        return formatted("http://127.0.0.1:{}{}", port_, path);
    }
    [[nodiscard]] std::vector<httplib::Request> seen() const { return seen_.copy(); }

private:
    std::unique_ptr<httplib::Server> server_;
    Guarded<std::vector<httplib::Request>> seen_;
    int port_ = 0;
    // Declared last and so joined first, after the destructor's stop() and while the server and
    // the notes still exist.
    std::jthread thread_;
};

}  // namespace tessolar::test
