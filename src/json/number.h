#pragma once

// Numbers to and from their text, in every locale alike.

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace tessolar::json {

/// The value of a well-formed JSON number: an integer when it is written as one and fits 64 bits, otherwise the
/// nearest floating-point number. None when it is too large even for that.
std::optional<Value> number_from_text(std::string_view text);

/// The shortest text that reads back as this floating-point number: 0.1, 1.0, -0.0, 1e20, 1.5e-7.
std::string float_text(double number);

}  // namespace tessolar::json
