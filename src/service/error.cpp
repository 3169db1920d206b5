/*
 * Makes the failures that `ApiClient` returns, preferring the service's own code and text, and
 * picks file paths out of their details.
 */
#include "service/error.h"

#include <utility>

#include "json/read.h"
#include "service/answers.h"

namespace tessolar::service {
namespace {

std::string sentence_for_status(std::uint16_t status) {
    if (status == 401) return "Sign in to Tessolar on this computer again.";
    if (status == 403) return "Tessolar's server refused this. Try again later.";
    return formatted("Tessolar's server answered with an error ({}). Try again.", status);
}

}  // namespace

ApiError offline_error() {
    return {.error = "offline", .message = "Cannot reach Tessolar. Check your connection and try again."};
}

ApiError api_error_from_answer(std::uint16_t status, std::string_view body) {
    auto told = json::from_text<ErrorBody>(body);
    // The code decides whether the body counts as the service's own: a 403 with only a `message`
    // becomes "http_error" with the sentence for 403, and that message is dropped.
    if (!told || !told->error) return {.error = "http_error", .message = sentence_for_status(status), .status = status};
    return {.error = *std::move(told->error),
            .message = told->message.value_or("Something went wrong. Try again."),
            .details = std::move(told->details),
            .status = status};
}

std::vector<std::string> error_paths(const ApiError& error) {
    std::vector<std::string> paths;
    if (!error.details) return paths;
    // Entries that are not strings are skipped: "a", 7, "b" gives "a" and "b".
    for (const auto& path : (*error.details)["paths"].elements()) {
        if (path.is_string()) paths.push_back(path.text());
    }
    return paths;
}

}  // namespace tessolar::service
