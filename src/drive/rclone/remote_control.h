#pragma once

#include <cstdint>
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

/// Gives an order, such as "core/quit". Takes 5 s at most.
Result<> rc_call(const RcEndpoint& endpoint, std::string_view path, const json::Value& body);

}  // namespace tessolar::drive
