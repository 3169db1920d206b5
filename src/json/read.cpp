/*
 * Fills C++ values from what a `Reader` delivers, and words the failures for values that do not
 * fit. The boolean and number overloads, except the 128-bit one, first take a `Value` and convert
 * it afterwards, so that a failure can quote what was found. The texts built here carry no
 * position in the document.
 */
#include "json/read.h"

#include <cstdint>
#include <utility>

#include "base/format.h"
#include "base/unicode.h"
#include "json/write.h"

namespace tessolar::json {
namespace {

/// The string as JSON writes it, and with the control characters that JSON leaves as they are escaped as well: a
/// failure text may reach the user.
std::string quoted(const Value& string) {
    std::string shown;
    // Goes by whole characters, not bytes, so that a multi-byte character is judged and copied as
    // one. The quotation marks come from `compact`.
    for (const char32_t character : to_characters(compact(string))) {
        if (is_control(character)) {
            shown += formatted("\\u{:04x}", static_cast<std::uint32_t>(character));
        } else {
            append_character(shown, character);
        }
    }
    return shown;
}

std::string description_of(const Value& found) {
    if (found.is_array()) return "sequence";
    if (found.is_object()) return "map";
    if (found.is_null()) return "null";
    if (found.is_string()) return formatted("string {}", quoted(found));
    if (found.is_bool()) return formatted("boolean `{}`", compact(found));
    // Integers must be asked for before the last line, which takes whatever is left for a
    // floating-point number.
    if (found.as_u64() || found.as_i64()) return formatted("integer `{}`", compact(found));
    return formatted("floating point `{}`", compact(found));
}

// Tells two failures apart: a number of the wrong size is an invalid value, anything but an
// integer an invalid type. For a u32, 4294967296 gives "invalid value: integer `4294967296`,
// expected u32". `integer` is left alone in both cases.
template <Integer T>
Result<void> read_integer(Reader& reader, std::string_view expected, T& integer) {
    TRY_ASSIGN(const Value found, reader.take_scalar(expected));
    const auto store = [&](auto number) -> Result<void> {
        // `in_range` compares by value whatever the signs, so -1 is refused for an unsigned `T`
        // where a plain cast would wrap it round.
        if (!std::in_range<T>(number)) return fail("invalid value: {}, expected {}", description_of(found), expected);
        integer = static_cast<T>(number);
        return {};
    };
    // Neither 64-bit type holds every integer, so both are tried: the upper half of u64 has no
    // i64, and a negative number no u64.
    if (const auto natural = found.as_u64()) return store(*natural);
    if (const auto negative = found.as_i64()) return store(*negative);
    return fail(wrong_type(found, expected));
}

// `as_kind` alone decides which values are accepted; `scalar` changes only when it yields one.
template <class T>
Result<void> read_scalar(Reader& reader, std::string_view expected, std::optional<T> (Value::*as_kind)() const,
                         T& scalar) {
    TRY_ASSIGN(const Value found, reader.take_scalar(expected));
    const std::optional<T> held = (found.*as_kind)();
    if (!held) return fail(wrong_type(found, expected));
    scalar = *held;
    return {};
}

}  // namespace

Result<Value> parse(std::string_view text) {
    // Ends in the `Value` overload of `read_into` below, by way of `from_text` and its
    // `Destination`.
    return from_text<Value>(text);
}

std::string wrong_type(const Value& found, std::string_view expected) {
    return formatted("invalid type: {}, expected {}", description_of(found), expected);
}

std::string wrong_length(std::size_t length, std::string_view expected) {
    return formatted("invalid length {}, expected {}", length, expected);
}

std::string missing_key(std::string_view key) {
    return formatted("missing field `{}`", key);
}

Result<void> read_into(Reader& reader, std::string& text) {
    TRY_ASSIGN(text, reader.take_string("a string"));
    return {};
}

Result<void> read_into(Reader& reader, Path& path) {
    TRY_ASSIGN(const auto text, reader.take_string("path string"));
    path = to_path(text);
    return {};
}

Result<void> read_into(Reader& reader, bool& boolean) {
    return read_scalar(reader, "a boolean", &Value::as_bool, boolean);
}

Result<void> read_into(Reader& reader, double& number) {
    return read_scalar(reader, "f64", &Value::as_f64, number);
}
Result<void> read_into(Reader& reader, std::uint32_t& integer) {
    return read_integer(reader, "u32", integer);
}
Result<void> read_into(Reader& reader, std::uint64_t& integer) {
    return read_integer(reader, "u64", integer);
}
Result<void> read_into(Reader& reader, std::int64_t& integer) {
    return read_integer(reader, "i64", integer);
}

Result<void> read_into(Reader& reader, Uint128& integer) {
    // Does not go through a `Value`: `number_from_text` makes an integer beyond 64 bits a
    // floating-point number, which would lose digits.
    TRY_ASSIGN(integer, reader.take_uint128());
    return {};
}

Result<void> read_into(Reader& reader, Value& value) {
    TRY_ASSIGN(value, reader.take_value());
    return {};
}

}  // namespace tessolar::json
