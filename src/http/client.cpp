#include "http/client.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"
#include "http/transfer.h"
#include "http/url.h"

namespace tessolar::http {
namespace {

constexpr int max_redirects = 5;
constexpr int see_other = 303;
constexpr std::array redirect_statuses{301, 302, see_other, 307, 308};

std::unexpected<Failure> refused(std::string text) {
    return std::unexpected(Failure{.kind = Failure::Kind::refused, .text = std::move(text)});
}

std::unexpected<Failure> broken(std::string text) {
    return std::unexpected(Failure{.kind = Failure::Kind::connection, .text = std::move(text)});
}

Result<Url, Failure> web_address(std::optional<Url> url) {
    if (!url || !url->is_web()) return refused("The address is not an http or https address");
    return *std::move(url);
}

bool is_header_name(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c > ' ' && c <= '~' && c != ':'; });
}

/// A line break would let the value add headers, or a whole request, of its own.
bool is_header_value(std::string_view value) {
    return std::ranges::none_of(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

Result<void, Failure> check_headers(const Request& request, const Options& options) {
    const auto is_sound = [](const Header& header) {
        return is_header_name(header.name) && is_header_value(header.value);
    };
    if (is_header_value(options.user_agent) && std::ranges::all_of(request.headers, is_sound)) return {};
    return refused("A header holds a character that cannot be sent");
}

void remove_header(Request& request, std::string_view name) {
    std::erase_if(request.headers, [&](const Header& header) { return equal_ignoring_ascii_case(header.name, name); });
}

bool is_redirect(int status) {
    return std::ranges::find(redirect_statuses, status) != redirect_statuses.end();
}

/// A server may refuse a body before it has all of it, or send it elsewhere, but it cannot have done the work.
bool claims_work_on_part_of_body(const Transfer& answer) {
    const bool sends_body_again = is_redirect(answer.status()) && answer.status() != see_other;
    return answer.status() < 400 && !sends_body_again && !answer.answered_whole_body();
}

/// Changes the request into the one that a redirect asks for, and answers where that goes. Only a 303 says that the
/// work is done; after any other, a GET in place of an upload would report a success that never happened.
Result<Url, Failure> follow_redirect(const Transfer& answer, const Url& from, Request& request) {
    const auto location = answer.header("Location");
    if (!location) return broken("A redirect names no address");
    TRY_ASSIGN(auto to, web_address(resolve_url(from, *location)));

    if (to.origin() != from.origin()) {
        remove_header(request, "authorization");
        remove_header(request, "cookie");
    }
    if (answer.status() == see_other) {
        request.method = Method::get;
        remove_header(request, "content-type");
        remove_header(request, "content-length");
    }
    return to;
}

}  // namespace

Response::Response(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

int Response::status() const {
    return transfer_->status();
}

std::optional<std::string> Response::header(std::string_view name) const {
    return transfer_->header(name);
}

Result<std::string_view, Failure> Response::read() {
    return transfer_->read();
}

Result<std::string, Failure> Response::read_all(std::size_t limit) {
    std::string body;
    while (true) {
        TRY_ASSIGN(const auto piece, read());
        if (piece.empty()) return body;
        if (piece.size() > limit - body.size()) {
            return std::unexpected(Failure{.kind = Failure::Kind::too_large, .text = "The answer is too large"});
        }
        body += piece;
    }
}

Client::Client(Options options) : options_(std::move(options)), connections_(std::make_shared<ConnectionPool>()) {}

// Redirects are followed here and not by libcurl, so that every address meets the same checks and choice of proxy.
Result<Response, Failure> Client::send(Request request) const {
    TRY_ASSIGN(auto url, web_address(parse_url(request.url)));
    TRY(check_headers(request, options_));
    const auto deadline =
        options_.overall_timeout ? std::chrono::steady_clock::now() + *options_.overall_timeout : Transfer::Time::max();

    // Every attempt sends the same text, which a batch makes long: the attempts share it rather than copy it.
    const auto body = std::make_shared<const std::string>(std::exchange(request.body, {}));
    for (int redirects = 0; redirects <= max_redirects; ++redirects) {
        if (request.accepts && !request.accepts(url)) return refused("The address is not one that may be fetched");
        auto transfer = std::make_unique<Transfer>(connections_, options_, deadline);
        TRY(transfer->start(url, request, body));
        if (claims_work_on_part_of_body(*transfer)) return broken("The answer came before the whole body was sent");
        if (!is_redirect(transfer->status())) return Response(std::move(transfer));
        TRY_ASSIGN(url, follow_redirect(*transfer, url, request));
    }
    return broken("There were too many redirects");
}

}  // namespace tessolar::http
