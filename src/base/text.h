#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text as bytes and ASCII. What needs to know Unicode is in unicode.h.

namespace tessolar {

constexpr std::string_view ascii_white_space = " \t\n\f\r";

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_ascii_alphanumeric(char c) {
    return is_ascii_digit(c) || is_ascii_letter(c);
}

constexpr bool is_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string to_ascii_lower(std::string_view text);
std::string to_ascii_upper(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

/// The text without any of `characters` at its start, at its end, or at both.
std::string_view trim_start(std::string_view text, std::string_view characters);
std::string_view trim_end(std::string_view text, std::string_view characters);
std::string_view trim(std::string_view text, std::string_view characters);

/// The pieces between separators, empty ones included; an empty text has one piece.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

/// Gives `text` room for `room` bytes in all, keeping what it holds. A string that grows, or is asked for more room,
/// doubles what it had whenever that is more: a buffer that is refilled to about one size keeps about that size.
void make_room(std::string& text, std::size_t room);

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& text : texts) {
        joined.append(before).append(text);
        before = separator;
    }
    return joined;
}

/// The number that the whole text spells; nothing when there is anything else in it or it does not fit.
template <std::integral Number>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
    Number number{};
    const auto* const first = text.data();
    const auto* const last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, number, base);
    if (error != std::errc{} || end != last) return std::nullopt;
    return number;
}

}  // namespace tessolar
