#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessolar {

/// Two lower-case hexadecimal digits a byte.
std::string to_lower_hex(std::string_view bytes);

/// The bytes that `to_lower_hex` wrote; nothing when the text is not two lower-case hexadecimal digits a byte.
std::optional<std::string> from_lower_hex(std::string_view text);

/// "%" and two upper-case digits for every byte but A-Z, a-z, 0-9 and "-._~".
std::string percent_encode(std::string_view bytes);

/// Standard base64 with padding.
std::string to_base64(std::string_view bytes);
/// URL-safe base64 without padding.
std::string to_base64_url(std::string_view bytes);
/// The bytes of a standard, padded base64 text; nothing when it is not one.
std::optional<std::string> from_base64(std::string_view text);

/// The value of an Authorization header for HTTP Basic.
std::string basic_auth_value(std::string_view user, std::string_view password);

}  // namespace tessolar
