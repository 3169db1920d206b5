#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "json/reader.h"

namespace tessolar::json {

/// Takes the tokens of a JSON text: words, numbers and strings. A failure leaves it just past the offending byte.
/// A text that arrives in pieces is held only from the token in hand on, so a document of any size takes little room.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    explicit Scanner(Pieces pieces) : pieces_(std::move(pieces)) {}
    // The text may lie in the scanner's own buffer.
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    /// Passes white space and shows the byte after it, without taking it. None at the end of the text.
    std::optional<char> peek() {
        while (!at_end() && is_white_space(text_[taken_])) ++taken_;
        return at_end() ? std::nullopt : std::optional(text_[taken_]);
    }

    /// Why the pieces stopped before the end of the text, if they did.
    [[nodiscard]] const std::optional<std::string>& broken_off() const { return broken_off_; }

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

    bool at_end() { return taken_ == text_.size() && !take_piece(); }
    /// Takes pieces until `count` bytes lie ahead, or the text ends.
    void hold_ahead(std::size_t count);
    /// Adds the next piece, and lets go of what is taken and not marked. False at the end.
    bool take_piece();
    void forget_taken(std::size_t count);
    /// The bytes from the mark up to here, which stay valid until the next piece comes.
    std::string_view take_marked();

    bool at_digit();
    bool take_if(char byte);
    Result<void> take_integer();
    Result<void> take_some_digits();
    Result<std::string_view> take_unescaped_run();
    Result<void> take_wide_character(unsigned char first_byte);
    Result<char32_t> take_escape();
    Result<char32_t> take_hex_digits();
    Result<char32_t> join_surrogates(char32_t first);

    std::string_view text_;  ///< The whole text, or what is held of it.
    std::size_t taken_ = 0;
    std::string decoded_;

    Pieces pieces_;
    std::string held_;
    std::optional<std::size_t> mark_;  ///< Where the token in hand began.
    std::size_t lines_forgotten_ = 0;
    std::size_t column_forgotten_ = 0;  ///< Of the line that the forgotten bytes end in.
    bool has_ended_ = false;
    std::optional<std::string> broken_off_;
};

}  // namespace tessolar::json
