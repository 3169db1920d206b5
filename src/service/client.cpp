/*
 * Carries one signed-in exchange with the service. `send` puts the request out and turns a
 * transport failure or a status of 400 and above into an `ApiError`; `receive` then feeds the body
 * of what is left to a decoder, piece by piece. The templates in the header join the two, so only
 * the decoder knows the answer's type.
 */
#include "service/client.h"

#include <utility>

#include "base/encoding.h"
#include "json/write.h"

namespace tessolar::service {
namespace {

constexpr std::uint16_t no_content = 204;
constexpr std::uint16_t first_error_status = 400;
constexpr std::size_t error_body_limit = std::size_t{10} * 1024 * 1024;
/// The reader of an answer holds what it has not yet taken beside each new piece, and libcurl a copy of what came while
/// a piece waited: small pieces keep both small, however long a version's list of files runs.
constexpr std::size_t answer_piece_size = std::size_t{16} * 1024;

std::uint16_t status_of(const http::Response& response) {
    return static_cast<std::uint16_t>(response.status());
}

/// The text as one piece.
json::Pieces whole_text(std::string_view text) {
    // The first call gives the text and each later one an empty view. The closure holds a view, so
    // the text must outlive it, as the literal "null" below does.
    return [text, given = false]() mutable { return std::exchange(given, true) ? std::string_view() : text; };
}

}  // namespace

// `account` is a reference, so the account must outlive this object. The sign-in is read from it
// only when `api_client` runs.
Access::Access(const config::Config& config, const settings::Account& signed_in)
    : origin(config.web_app_origin),
      http{.user_agent = "Tessolar desktop",
           .connect_timeout = std::chrono::seconds(30),
           .stall_timeout = std::chrono::seconds(120),
           .extra_authority = config.extra_certificate_authority},
      account(signed_in) {}

ApiClient::ApiClient(std::string origin, std::string authorization, const http::Options& options)
    : base_(std::move(origin)), authorization_(std::move(authorization)), agent_(options) {}

// Any status below 400 is success, and the response is dropped without its body being decoded.
ApiResult<> ApiClient::api_delete(std::string_view path) {
    TRY(send(http::Method::del, path, {}));
    return {};
}

ApiResult<http::Response> ApiClient::send(http::Method method, std::string_view path, std::string body,
                                          std::optional<http::FileBody> file_body) {
    http::Request request{.method = method,
                          .url = base_ + std::string(path),
                          .headers = {{"Authorization", authorization_}},
                          .piece_size = answer_piece_size};
    if (method == http::Method::post) {
        request.headers.push_back({"Content-Type", "application/json"});
        request.body = std::move(body);
        request.file_body = std::move(file_body);
    }

    auto response = agent_.send(std::move(request));
    if (!response) return std::unexpected(offline_error());
    if (const auto status = status_of(*response); status >= first_error_status) {
        // An error body that cannot be read within the limit counts as empty, so the failure still
        // carries its status.
        return std::unexpected(api_error_from_answer(status, response->read_all(error_body_limit).value_or("")));
    }
    return *std::move(response);
}

ApiResult<> ApiClient::receive(http::Response response, const std::function<bool(const json::Pieces&)>& decode) {
    const auto status = status_of(response);
    // A 204 has no body, so the decoder gets "null" in its place. A type that accepts null
    // succeeds; one with required members, such as `Created`, fails with the status 204.
    if (status == no_content) {
        if (decode(whole_text("null"))) return {};
        return std::unexpected(api_error_from_answer(status, ""));
    }

    // A connection lost midway reaches the decoder as a failed piece. When decoding fails on it
    // the caller sees "bad_answer", as for malformed JSON, and not "offline".
    const auto next_piece = [&]() -> Result<std::string_view> {
        auto piece = response.read();
        if (!piece) return fail(std::move(piece).error().text);
        return *piece;
    };
    if (decode(next_piece)) return {};
    return std::unexpected(ApiError{.error = "bad_answer",
                                    .message = "Tessolar's server sent an answer this app does not understand.",
                                    .status = status});
}

// The client keeps the authorization made here, so a later change of sign-in does not reach it.
Result<ApiClient> api_client(const Access& access) {
    TRY_ASSIGN(const auto sign_in, access.account.load_sign_in());
    if (!sign_in) return fail("Sign in first.");
    return ApiClient(access.origin, basic_auth_value(sign_in->email, sign_in->token), access.http);
}

}  // namespace tessolar::service
