#include "sandbox/service/connection.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

// httplib reads and writes the messages, but not the sockets: its own server loop has a fixed number of threads, is
// slow to stop, and can neither drop a connection nor take WebDAV's methods.

namespace tessolar::sandbox {
namespace {

constexpr std::size_t piece_size = std::size_t{128} * 1024;

/// The socket as httplib wants it.
class Wire final : public httplib::Stream {
public:
    explicit Wire(Socket& socket) : socket_(socket) {}

    /// Takes the next request's method off the wire; empty when the connection has ended. httplib gets to see POST
    /// in place of every method that may have a body.
    std::string take_method() {
        std::string method;
        for (char letter = 0; letter != ' '; method += letter) {
            if (method.size() > 32 || read(&letter, 1) != 1) return {};
        }
        method.pop_back();
        shown_method_ = method == "GET" ? "GET " : method == "HEAD" ? "HEAD " : "POST ";
        return method;
    }

    /// Nothing more is written from here on.
    void mute() { muted_ = true; }

    void wait_for_client_to_leave() {
        while (socket_.read(buffer_) > 0) {
        }
    }

    ssize_t read(char* target, std::size_t size) override {
        if (shown_method_.empty() && unread_.empty()) unread_ = {buffer_.data(), socket_.read(buffer_)};
        auto& source = shown_method_.empty() ? unread_ : shown_method_;
        const auto count = source.copy(target, size);
        source.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* bytes, std::size_t size) override {
        return !muted_ && socket_.write({bytes, size}) ? static_cast<ssize_t>(size) : -1;
    }
    using httplib::Stream::write;

    [[nodiscard]] bool is_readable() const override { return true; }
    [[nodiscard]] bool is_writable() const override { return !muted_; }
    void get_remote_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    void get_local_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    [[nodiscard]] socket_t socket() const override { return 0; }

private:
    Socket& socket_;
    std::vector<char> buffer_ = std::vector<char>(piece_size);
    std::string_view unread_;
    std::string_view shown_method_;
    bool muted_ = false;
};

Request to_request(std::string method, const httplib::Request& parsed) {
    Request request;
    request.method = std::move(method);
    request.target = parsed.target;
    request.path = parsed.path;
    request.query = {parsed.params.begin(), parsed.params.end()};
    for (const auto& [name, value] : parsed.headers) {
        if (name.starts_with("REMOTE_") || name.starts_with("LOCAL_")) continue;  // httplib's own additions
        auto lower = name;
        std::ranges::transform(name, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
        request.headers.emplace(std::move(lower), value);
    }
    return request;
}

/// Keeps a single range that a body of this size can satisfy, and drops any other.
void fit_range(httplib::Ranges& ranges, std::size_t size) {
    const auto last = static_cast<ssize_t>(size) - 1;
    if (ranges.size() != 1 || last < 0 || ranges[0].first > last) return ranges.clear();
    if (ranges[0].first >= 0) ranges[0].second = std::min(ranges[0].second, last);
}

/// Streams a response's body, spoilt as its delivery asks.
class BodySender {
public:
    explicit BodySender(const Response& response) : delivery_(response.delivery) {
        if (response.file.empty()) {
            source_ = std::make_shared<std::istringstream>(response.body);
        } else {
            source_ = std::make_shared<std::ifstream>(response.file, std::ios::binary);
        }
        size_ = static_cast<std::size_t>(std::max<std::streamoff>(source_->seekg(0, std::ios::end).tellg(), 0));
    }

    [[nodiscard]] std::size_t size() const { return size_; }

    bool operator()(std::size_t offset, std::size_t length, httplib::DataSink& sink) const {
        const auto middle = size_ / 2;
        if (delivery_ == Delivery::broken_off || delivery_ == Delivery::stalled) {
            if (offset >= middle) return false;
            length = std::min(length, middle - offset);
        }
        std::string piece(std::min(length, piece_size), '\0');
        source_->seekg(static_cast<std::streamoff>(offset));
        if (!source_->read(piece.data(), std::ssize(piece))) return false;
        if (delivery_ == Delivery::damaged && offset == 0) piece[0] = static_cast<char>(~piece[0]);
        return sink.write(piece.data(), piece.size());
    }

private:
    std::shared_ptr<std::istream> source_;
    std::size_t size_ = 0;
    Delivery delivery_;
};

class Connection final : httplib::Server {
public:
    Connection(Socket& socket, const sandbox::Handler& handler) : wire_(socket), handler_(handler) {
        svr_sock_ = 0;  // Without a listening socket httplib believes that it is shutting down, and sends no body.
        set_keep_alive_timeout(3600);
        set_keep_alive_max_count(1'000'000);
        Get(".*", [this](const httplib::Request&, httplib::Response& out) { answer(out, nullptr); });
        Post(".*", [this](const httplib::Request&, httplib::Response& out, const httplib::ContentReader& reader) {
            answer(out, &reader);
        });
    }

    void serve() {
        while (serve_one()) {
        }
        if (delivery_ == Delivery::withheld || delivery_ == Delivery::stalled) wire_.wait_for_client_to_leave();
    }

private:
    enum class Body { unread, read, broken };

    /// Whether the connection can carry another request.
    bool serve_one() {
        method_ = wire_.take_method();
        reusable_ = false;
        bool last = false;
        const auto remember = [this](httplib::Request& parsed) { parsed_ = &parsed; };
        return !method_.empty() && process_request(wire_, false, last, remember) && reusable_ && !last;
    }

    void answer(httplib::Response& out, const httplib::ContentReader* reader) {
        auto request = to_request(method_, *parsed_);
        const bool has_body = parsed_->has_header("Content-Length") || parsed_->has_header("Transfer-Encoding");
        auto body = reader != nullptr && has_body ? Body::unread : Body::read;
        const auto receive = [&](const BodySink& sink) {
            if (body == Body::unread) {
                const auto forward = [&](const char* bytes, std::size_t size) { return sink({bytes, size}); };
                body = (*reader)(forward) ? Body::read : Body::broken;
            }
            return body == Body::read;
        };
        request.receive = receive;
        if (method_ != "PUT" && !receive([&](std::string_view piece) { return request.body += piece, true; })) {
            return wire_.mute();
        }

        const auto response = handler_(request);
        delivery_ = response.delivery;
        if (delivery_ == Delivery::dropped || delivery_ == Delivery::withheld) return send_nothing();
        reusable_ = receive([](std::string_view) { return true; });
        send(response, out);
    }

    void send_nothing() {
        // A client quietly repeats a request whose reused connection closes without a byte, which would hide the fault.
        if (delivery_ == Delivery::dropped) wire_.write("HTTP/1.1 100 Continue\r\n\r\n");
        wire_.mute();
    }

    void send(const Response& response, httplib::Response& out) {
        const BodySender body(response);
        fit_range(parsed_->ranges, response.status == 200 ? body.size() : 0);
        out.status = parsed_->ranges.empty() ? response.status : 206;
        out.headers.insert(response.headers.begin(), response.headers.end());
        if (body.size() > 0) out.set_content_provider(body.size(), response.content_type, body);
    }

    Wire wire_;
    const sandbox::Handler& handler_;
    std::string method_;
    httplib::Request* parsed_ = nullptr;
    Delivery delivery_ = Delivery::whole;
    bool reusable_ = false;
};

}  // namespace

void serve_connection(Socket& socket, const Handler& handler) {
    Connection(socket, handler).serve();
}

}  // namespace tessolar::sandbox
