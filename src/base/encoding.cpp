/*
 * Converts between raw bytes and their text forms. The encoders accept any bytes, while the
 * decoders check the whole form and return nothing at the first thing that does not fit. Base64
 * goes through OpenSSL, with the buffer sizes and padding worked out here; the URL-safe form and
 * the Basic header build on `to_base64`.
 */
#include "base/encoding.h"

#include <openssl/evp.h>

#include <algorithm>

#include "base/format.h"
#include "base/text.h"

namespace tessolar {
namespace {

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* room_in(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

void append_hex(std::string& text, char byte, std::string_view digits) {
    // A plain `char` may be negative and would index outside the digits. As unsigned, 0xE9 is 233,
    // which gives 14 and 9, so "e9".
    const auto value = static_cast<unsigned char>(byte);
    text += digits[value / 16];
    text += digits[value % 16];
}

std::optional<unsigned> value_of_lower_hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<unsigned>(digit - '0');
    if (digit >= 'a' && digit <= 'f') return static_cast<unsigned>(digit - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::string to_lower_hex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) append_hex(text, byte, "0123456789abcdef");
    return text;
}

std::optional<std::string> from_lower_hex(std::string_view text) {
    // An even length also keeps `index + 1` inside the text below.
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t index = 0; index < text.size(); index += 2) {
        const auto high = value_of_lower_hex_digit(text[index]);
        const auto low = value_of_lower_hex_digit(text[index + 1]);
        if (!high || !low) return std::nullopt;
        bytes += static_cast<char>((*high << 4U) | *low);
    }
    return bytes;
}

std::string percent_encode(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        if (is_ascii_alphanumeric(byte) || std::string_view("-._~").contains(byte)) {
            text += byte;
        } else {
            text += '%';
            // Works byte by byte, so a character of several bytes gives several groups: "é" in
            // UTF-8 becomes "%C3%A9".
            append_hex(text, byte, "0123456789ABCDEF");
        }
    }
    return text;
}

std::string to_base64(std::string_view bytes) {
    // Every started group of 3 bytes takes 4 characters: 4 bytes need 8, plus 1 for the zero,
    // which the resize below cuts off.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');  // OpenSSL writes a final zero
    const auto length = EVP_EncodeBlock(room_in(text), bytes_of(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string to_base64_url(std::string_view bytes) {
    std::string text(trim_end(to_base64(bytes), "="));
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

std::optional<std::string> from_base64(std::string_view text) {
    // OpenSSL passes over white space and takes "=" anywhere, so the form is checked here.
    const auto digits = trim_end(text, "=");
    const auto padding = text.size() - digits.size();
    const auto is_digit = [](char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '/'; };
    if (text.size() % 4 != 0 || padding > 2 || !std::ranges::all_of(digits, is_digit)) return std::nullopt;
    // Empty text is valid and gives empty bytes, not a failure.
    if (text.empty()) return std::string();

    std::string bytes(text.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(room_in(bytes), bytes_of(text), static_cast<int>(text.size())) < 0) return std::nullopt;
    // OpenSSL counts padding as zero bytes. "TQ==" decodes to 3 bytes, and taking off the 2 for
    // padding leaves "M".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string basic_auth_value(std::string_view user, std::string_view password) {
    // The receiver splits at the first colon, so the password may contain colons but the user may
    // not.
    return "Basic " + to_base64(formatted("{}:{}", user, password));
}

}  // namespace tessolar
