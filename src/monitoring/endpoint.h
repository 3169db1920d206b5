#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessolar::monitoring {

/// Where a Sentry service takes one project's reports.
struct Endpoint {
    std::string envelope_url;
    std::string public_key;
};

/// Reads a DSN, "https://KEY@HOST/PROJECT"; nothing when it is empty or not one.
[[nodiscard]] std::optional<Endpoint> parse_dsn(std::string_view dsn);

}  // namespace tessolar::monitoring
