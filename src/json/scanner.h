#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessolar::json {

/// Takes the tokens of a JSON text: words, numbers and strings. A failure leaves it just past the offending byte.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    /// Passes white space and shows the byte after it, without taking it. None at the end of the text.
    std::optional<char> peek() {
        while (!at_end() && is_white_space(text_[taken_])) ++taken_;
        return at_end() ? std::nullopt : std::optional(text_[taken_]);
    }

    /// Takes the byte that `peek` has shown.
    void advance() { ++taken_; }

    /// Takes the next byte, if there is one, as the one that `failure` is about.
    std::unexpected<std::string> reject(std::string_view failure);

    Result<void> take_word(std::string_view word);
    /// Takes an integer without a sign, and nothing that follows it.
    Result<std::string_view> take_digits();
    Result<std::string_view> take_number();

    /// Takes a string from its opening quote on and decodes it. The answer is valid until the next string is taken.
    Result<std::string_view> take_string();
    /// Like `take_string`, but the escapes need only be well-formed, since nobody asks what they stand for.
    Result<void> skip_string();

    /// `failure`, followed by the line and column of the last byte taken.
    [[nodiscard]] std::string with_position(std::string_view failure) const;

private:
    static bool is_white_space(char byte) { return byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r'; }

    [[nodiscard]] bool at_end() const { return taken_ == text_.size(); }
    [[nodiscard]] bool at_digit() const;
    bool take_if(char byte);
    Result<void> take_some_digits();
    Result<std::string_view> take_unescaped_run();
    Result<void> take_wide_character(unsigned char first_byte);
    Result<char32_t> take_escape();
    Result<char32_t> take_hex_digits();
    Result<char32_t> join_surrogates(char32_t first);

    std::string_view text_;
    std::size_t taken_ = 0;
    std::string decoded_;
};

}  // namespace tessolar::json
