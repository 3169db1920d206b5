#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "http/client.h"
#include "json/read.h"
#include "json/write.h"
#include "service/error.h"
#include "settings/account.h"

namespace tessolar::service {

/// How this computer reaches the service and its storage.
struct Access {
    Access(const config::Config& config, const settings::Account& signed_in);

    std::string origin;
    http::Options http;
    const settings::Account& account;
};

/// Talks to the service for the length of one operation, with the sign-in that it was built from. Nothing is retried.
/// A path begins with "/" and is used as it stands: service/operations.h builds them all.
class ApiClient {
public:
    ApiClient(std::string origin, std::string authorization, const http::Options& options);

    template <class Answer>
    ApiResult<Answer> api_get(std::string_view path) {
        return exchange<Answer>(http::Method::get, path, {});
    }

    /// `body` is anything that JSON can be written from: a `Value`, or a type that writes itself without one.
    template <class Answer, class Body = json::Value>
    ApiResult<Answer> api_post(std::string_view path, const Body& body) {
        return exchange<Answer>(http::Method::post, path, json::compact(body));
    }

    /// The same with a body of JSON text that is sent from a file as it goes out.
    template <class Answer>
    ApiResult<Answer> api_post_file(std::string_view path, http::FileBody body) {
        return exchange<Answer>(http::Method::post, path, {}, std::move(body));
    }

    /// Reads the answer into `answer` while it arrives.
    template <class Answer>
    ApiResult<> api_get_into(std::string_view path, Answer& answer) {
        return exchange_into(http::Method::get, path, {}, answer);
    }

    /// The same for a POST.
    template <class Answer>
    ApiResult<> api_post_into(std::string_view path, const json::Value& body, Answer& answer) {
        return exchange_into(http::Method::post, path, json::compact(body), answer);
    }

    ApiResult<> api_delete(std::string_view path);

private:
    /// Sends the request, and turns everything but an answer below 400 into a failure. Only a POST has a body: the
    /// text, or the file when there is one.
    ApiResult<http::Response> send(http::Method method, std::string_view path, std::string body,
                                   std::optional<http::FileBody> file_body = std::nullopt);

    /// `decode` is given the answer's body while it arrives, and tells whether it was what the caller expects.
    ApiResult<> receive(http::Response response, const std::function<bool(const json::Pieces&)>& decode);

    template <class Answer>
    ApiResult<> exchange_into(http::Method method, std::string_view path, std::string body, Answer& answer) {
        TRY_ASSIGN(auto response, send(method, path, std::move(body)));
        return receive(std::move(response),
                       [&](const json::Pieces& pieces) { return json::from_pieces_into(pieces, answer).has_value(); });
    }

    template <class Answer>
    ApiResult<Answer> exchange(http::Method method, std::string_view path, std::string body,
                               std::optional<http::FileBody> file_body = std::nullopt) {
        TRY_ASSIGN(auto response, send(method, path, std::move(body), std::move(file_body)));
        Result<Answer> answer;
        TRY(receive(std::move(response), [&](const json::Pieces& pieces) {
            return (answer = json::from_pieces<Answer>(pieces)).has_value();
        }));
        return *std::move(answer);
    }

    std::string base_;
    /// Holds the device token: never logged, shown or stored.
    std::string authorization_;
    http::Client agent_;
};

/// A client for whoever is signed in just now. Sends nothing.
Result<ApiClient> api_client(const Access& access);

}  // namespace tessolar::service
