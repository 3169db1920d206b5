#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/value.h"

namespace tessolar::service {

/// Why a call to the service failed.
struct ApiError {
    /// A code for the program: the service's own, or one that this program gives, such as "offline", "http_error",
    /// "bad_answer" or "bad_request".
    std::string error;
    /// One complete sentence for the user.
    std::string message;
    std::optional<json::Value> details{};
    /// The HTTP status; 0 when no answer arrived.
    std::uint16_t status = 0;

    /// Lets `TRY` pass the sentence on from a function that treats all failures alike.
    operator std::string() const { return message; }
};

template <class T = void>
using ApiResult = Result<T, ApiError>;

/// The failure of a service or storage that cannot be reached.
[[nodiscard]] ApiError offline_error();

/// The failure that an error answer describes, or one chosen by the status when the body is not the service's own.
[[nodiscard]] ApiError api_error_from_answer(std::uint16_t status, std::string_view body);

/// The files that the failure's details name.
[[nodiscard]] std::vector<std::string> error_paths(const ApiError& error);

}  // namespace tessolar::service
