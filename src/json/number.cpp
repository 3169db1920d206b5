#include "json/number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/text.h"

namespace tessolar::json {
namespace {

/// None when the number is too large or too tiny for the type.
std::optional<double> parse_float(std::string_view text) {
    double number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc{}) return std::nullopt;
    return number;
}

/// What follows the "e", or 0 when there is none. An exponent of any length is cut to one that no text can outweigh.
std::int64_t exponent_of(std::string_view text) {
    constexpr std::int64_t beyond_any_text = std::int64_t{1} << 48;
    const auto mark = text.find_first_of("eE");
    if (mark == std::string_view::npos) return 0;

    const auto digits = text.substr(text.find_first_not_of("+-", mark + 1));
    const auto size = std::min(parse_number<std::int64_t>(digits).value_or(beyond_any_text), beyond_any_text);
    return text[mark + 1] == '-' ? -size : size;
}

/// Tells at which end of its range the floating-point type gave up on a number.
bool is_tiny(std::string_view text) {
    const auto first_digit = text.find_first_not_of("-0.");
    const auto point = std::min(text.find_first_of(".eE"), text.size());
    return static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first_digit) + exponent_of(text) < 0;
}

/// Spells out the number whose first digit stands for 10 to the power of `exponent`.
std::string without_exponent(std::string digits, std::int64_t exponent) {
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole_digits = static_cast<std::size_t>(exponent + 1);
    digits.resize(std::max(digits.size(), whole_digits + 1), '0');
    return digits.insert(whole_digits, 1, '.');
}

}  // namespace

std::optional<Value> number_from_text(std::string_view text) {
    if (const auto natural = parse_number<std::uint64_t>(text)) return Value(*natural);
    // Only a floating-point zero has a sign.
    if (const auto negative = parse_number<std::int64_t>(text); negative && *negative != 0) return Value(*negative);
    if (const auto number = parse_float(text)) return Value(*number);
    if (is_tiny(text)) return Value(text.starts_with('-') ? -0.0 : 0.0);
    return std::nullopt;
}

std::string float_text(double number) {
    constexpr std::int64_t smallest_plain_exponent = -5;
    constexpr std::int64_t largest_plain_exponent = 15;

    std::array<char, 32> buffer{};
    char* const start = buffer.data();
    const char* const end =
        std::to_chars(start, start + buffer.size(), std::abs(number), std::chars_format::scientific).ptr;
    const std::string_view scientific(start, end);
    const std::int64_t exponent = exponent_of(scientific);
    std::string mantissa(scientific.substr(0, scientific.find('e')));

    const std::string sign = std::signbit(number) ? "-" : "";
    if (exponent < smallest_plain_exponent || exponent > largest_plain_exponent) {
        return sign + mantissa + 'e' + std::to_string(exponent);
    }
    std::erase(mantissa, '.');
    return sign + without_exponent(mantissa, exponent);
}

}  // namespace tessolar::json
