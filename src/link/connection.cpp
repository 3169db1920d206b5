#include "link/connection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/scope_exit.h"
#include "base/text.h"
#include "json/read.h"
#include "link/messages.h"
#include "link/requests.h"

namespace tessolar::link {
namespace {

constexpr Duration link_read_timeout = 500ms;
constexpr Duration ping_interval = 5s;
constexpr Duration pong_timeout = 20s;
/// Live's script says hello as soon as it has connected.
constexpr Duration hello_limit = 5s;
constexpr std::size_t link_read_chunk = 65'536;
constexpr std::size_t max_partial_line = 1'048'576;
/// Far more than any message of the script's. A longer line is dropped unread, so that it costs no memory beyond
/// itself.
constexpr std::size_t max_line = 262'144;

/// Any web page can POST to a loopback port, with a body that reads like the script's messages.
bool is_http_request_line(std::string_view line) {
    const auto words = split(line, ' ');
    return words.size() == 3 && std::ranges::all_of(words.front(), is_ascii_letter) &&
           words.back().starts_with("HTTP/");
}

/// Each of its steps answers whether the connection goes on.
class Connection {
public:
    Connection(LiveLink& link, const LinkHandlers& handlers) : link_(link), handlers_(handlers) {}

    bool receive(std::string_view bytes) {
        pending_ += bytes;
        const auto last_break = pending_.rfind('\n');
        const auto complete = last_break == std::string::npos ? 0 : last_break + 1;
        if (pending_.size() - complete > max_partial_line) return false;
        if (complete == 0) return true;

        const auto lines = pending_.substr(0, last_break);
        pending_.erase(0, complete);
        return std::ranges::all_of(split(lines, '\n'),
                                   [this](auto line) { return line.size() > max_line || handle_line(line); });
    }

    bool keep_alive() {
        const auto now = link_.clock.steady_now();
        // After a long gap it was we who were away, as when the computer slept; the script has had no chance to answer.
        if (now - std::exchange(last_turn_, now) > ping_interval || now < link_.hold_until.copy()) last_pong_ = now;

        if (now - last_ping_ >= ping_interval) {
            last_ping_ = now;
            if (!send_to_live(link_, "ping", {{"id", std::to_string(++pings_)}})) return false;
        }
        if (!greeted_ && now - opened_ >= hello_limit) return false;
        return now - last_pong_ < pong_timeout;
    }

private:
    bool handle_line(std::string_view line) {
        if (std::exchange(is_first_line_, false) && is_http_request_line(line)) return false;

        const auto message = json::parse(line);
        if (!message || (*message)["v"] != 1) return true;
        if ((*message)["type"] == "hello") greeted_ = true;
        if ((*message)["type"] != "pong") return handle_message(link_, *message, handlers_).has_value();
        last_pong_ = link_.clock.steady_now();
        return true;
    }

    LiveLink& link_;
    const LinkHandlers& handlers_;
    std::string pending_;
    bool is_first_line_ = true;
    bool greeted_ = false;
    Instant opened_ = link_.clock.steady_now();
    Instant last_turn_ = opened_;
    Instant last_ping_ = last_turn_;
    Instant last_pong_ = last_turn_;
    std::uint64_t pings_ = 0;
};

void converse(Connection& connection, os::TcpStream& stream) {
    std::vector<char> buffer(link_read_chunk);
    while (!stop_requested()) {
        const auto count = stream.read_some(buffer, link_read_timeout);
        if (!count || !connection.receive({buffer.data(), *count}) || !connection.keep_alive()) return;
    }
}

void forget_connection(LiveLink& link, os::TcpStream& stream) {
    stream.shut_down();
    link.writer.set(nullptr);
    {
        const auto status = link.status.lock();
        status->connected = false;
        status->playing.reset();
    }
    link.changes.notify();
}

}  // namespace

void serve_live_link_connection(LiveLink& link, const std::shared_ptr<os::TcpStream>& stream,
                                const LinkHandlers& handlers) {
    {
        Connection connection(link, handlers);
        link.writer.set(stream);
        const ScopeExit forget([&] { forget_connection(link, *stream); });
        converse(connection, *stream);
    }
    // When it is we who are closing, Live has not gone anywhere.
    if (!stop_requested()) report_status_change(link, handlers);
}

}  // namespace tessolar::link
