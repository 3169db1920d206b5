#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace tessolar::drive {

inline constexpr const char* rc_user = "tessolar";

/// Where one run of rclone takes orders.
struct RcEndpoint {
    std::uint16_t port = 0;
    /// A secret: it goes into no file, log or error text.
    std::string password;
};

/// A loopback port that is free just now, and a new password.
Result<RcEndpoint> new_rc_endpoint();

/// Gives an order, such as "core/quit", and gives its answer. Takes 5 s at most.
Result<json::Value> rc_call(const RcEndpoint& endpoint, std::string_view path, const json::Value& body);

/// How many files the running program has still to upload, counting those that it is uploading; nothing when it
/// does not tell.
[[nodiscard]] std::optional<std::uint64_t> uploads_waiting(const RcEndpoint& endpoint);

}  // namespace tessolar::drive
