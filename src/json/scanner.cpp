/*
 * Cuts JSON text into words, numbers and strings byte by byte, fetching another piece whenever the
 * held bytes run out. Methods that answer a token's text set a mark at its start, advance past it
 * and cut out the view between the two; the mark keeps a fetch from dropping the token's
 * beginning. Fetching can move the buffer, so a view that must outlast the next fetch is copied.
 * Dropped bytes are folded into line and column counts for the failure messages.
 */
#include "json/scanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tessolar::json {
namespace {

constexpr std::string_view ends_in_value = "EOF while parsing a value";
constexpr std::string_view ends_in_string = "EOF while parsing a string";
constexpr std::string_view invalid_number = "invalid number";
constexpr std::string_view escape_cut_short = "unexpected end of hex escape";
constexpr std::string_view lone_surrogate = "lone leading surrogate in hex escape";

constexpr char32_t first_high_surrogate = 0xD800;
constexpr char32_t first_low_surrogate = 0xDC00;

bool is_high_surrogate(char32_t unit) {
    return unit >= first_high_surrogate && unit < first_low_surrogate;
}
bool is_low_surrogate(char32_t unit) {
    return unit >= first_low_surrogate && unit <= 0xDFFF;
}

}  // namespace

std::unexpected<std::string> Scanner::reject(std::string_view failure) {
    if (!at_end()) advance();
    return fail(std::string(failure));
}

std::string Scanner::with_position(std::string_view failure) const {
    const auto taken = text_.substr(0, taken_);
    const auto last_break = taken.rfind('\n');
    const auto column = last_break == std::string_view::npos ? column_forgotten_ + taken_ : taken_ - last_break - 1;
    const auto line = lines_forgotten_ + static_cast<std::size_t>(std::ranges::count(taken, '\n')) + 1;
    return formatted("{} at line {} column {}", failure, line, column);
}

void Scanner::hold_ahead(std::size_t count) {
    while (text_.size() - taken_ < count && take_piece()) {
    }
}

bool Scanner::take_piece() {
    if (!pieces_ || has_ended_) return false;
    auto piece = pieces_();
    // An empty piece means the end just as a failure does, and `has_ended_` keeps the source from
    // being called again. Only a failure is kept as a cause.
    if (!piece || piece->empty()) {
        has_ended_ = true;
        if (!piece) broken_off_ = std::move(piece).error();
        return false;
    }
    // Letting go only of at least half of what is held keeps a long string from being moved for every piece.
    const auto needless = mark_.value_or(taken_);
    if (needless >= held_.size() / 2) forget_taken(needless);
    held_ += *piece;
    // Erasing and appending may both move the buffer, so the view must be set anew before it is
    // read again.
    text_ = held_;
    return true;
}

void Scanner::forget_taken(std::size_t count) {
    const auto forgotten = std::string_view(held_).substr(0, count);
    const auto last_break = forgotten.rfind('\n');
    lines_forgotten_ += static_cast<std::size_t>(std::ranges::count(forgotten, '\n'));
    // Forgetting `ab\ncd` restarts the column at 2; without a break the bytes add to the column so
    // far.
    column_forgotten_ = last_break == std::string_view::npos ? column_forgotten_ + count : count - last_break - 1;
    held_.erase(0, count);
    taken_ -= count;
    if (mark_) *mark_ -= count;
}

std::string_view Scanner::take_marked() {
    const auto start = *std::exchange(mark_, std::nullopt);
    return text_.substr(start, taken_ - start);
}

bool Scanner::at_digit() {
    return !at_end() && is_ascii_digit(text_[taken_]);
}

bool Scanner::take_if(char byte) {
    if (at_end() || text_[taken_] != byte) return false;
    advance();
    return true;
}

Result<void> Scanner::take_word(std::string_view word) {
    for (const char letter : word) {
        if (!take_if(letter)) return reject(at_end() ? ends_in_value : "expected ident");
    }
    return {};
}

Result<void> Scanner::take_some_digits() {
    if (!at_digit()) return reject(at_end() ? ends_in_value : invalid_number);
    while (at_digit()) advance();
    return {};
}

Result<void> Scanner::take_integer() {
    if (!take_if('0')) return take_some_digits();
    // A leading zero must stand alone, so `0` passes and `01` fails at the 1.
    if (at_digit()) return reject(invalid_number);
    return {};
}

Result<std::string_view> Scanner::take_digits() {
    mark_ = taken_;
    TRY(take_integer());
    return take_marked();
}

Result<std::string_view> Scanner::take_number() {
    mark_ = taken_;
    take_if('-');
    TRY(take_integer());
    if (take_if('.')) TRY(take_some_digits());
    if (take_if('e') || take_if('E')) {
        if (!take_if('+')) take_if('-');
        TRY(take_some_digits());
    }
    return take_marked();
}

Result<std::string_view> Scanner::take_string() {
    advance();
    TRY_ASSIGN(const auto first_run, take_unescaped_run());
    if (take_if('"')) {
        if (!pieces_) return first_run;
        decoded_ = first_run;  // The next piece could move it.
        return decoded_;
    }

    // The run is copied before the escape is taken, since that may fetch a piece and leave the
    // view dangling.
    decoded_ = first_run;
    while (!take_if('"')) {
        TRY_ASSIGN(const char32_t unit, take_escape());
        TRY_ASSIGN(const char32_t character, join_surrogates(unit));
        append_character(decoded_, character);
        TRY_ASSIGN(const auto run, take_unescaped_run());
        decoded_ += run;
    }
    return decoded_;
}

Result<void> Scanner::skip_string() {
    advance();
    while (true) {
        TRY(take_unescaped_run());
        if (take_if('"')) return {};
        TRY(take_escape());
    }
}

/// Takes the characters that stand for themselves, up to a quote or a backslash, which is then held.
Result<std::string_view> Scanner::take_unescaped_run() {
    mark_ = taken_;
    while (!at_end()) {
        const auto byte = static_cast<unsigned char>(text_[taken_]);
        if (byte == '"' || byte == '\\') return take_marked();
        if (byte < 0x20) return reject("control character (\\u0000-\\u001F) found while parsing a string");
        if (byte < 0x80) {
            advance();
        } else {
            TRY(take_wide_character(byte));
        }
    }
    return reject(ends_in_string);
}

Result<void> Scanner::take_wide_character(unsigned char first_byte) {
    // The leading one bits give the length: 0xE2 is 11100010, so three bytes. A stray continuation
    // byte such as 0x80 gives one and then fails the UTF-8 check.
    const auto length = static_cast<std::size_t>(std::countl_one(first_byte));
    hold_ahead(length);
    const auto bytes = text_.substr(taken_, length);
    // Too few bytes without a quote mean that the text ended inside the character, so they are
    // taken and the caller reports the end. With a quote among them, the string closed too early
    // and the bytes are invalid.
    const bool is_cut_off = bytes.size() < length && !bytes.contains('"');
    if (!is_cut_off && !is_utf8(bytes)) return reject("invalid unicode code point");
    taken_ += bytes.size();
    return {};
}

/// Takes an escape from its backslash on, and answers the UTF-16 unit that it stands for.
Result<char32_t> Scanner::take_escape() {
    constexpr std::string_view letters = R"("\/bfnrt)";
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";

    advance();
    if (at_end()) return reject(ends_in_string);
    if (take_if('u')) return take_hex_digits();
    // The two strings run in parallel: `n` is at index 5 of the letters, and index 5 of the
    // meanings is the newline.
    const auto known = letters.find(text_[taken_]);
    if (known == std::string_view::npos) return reject("invalid escape");
    advance();
    return static_cast<char32_t>(meanings[known]);
}

Result<char32_t> Scanner::take_hex_digits() {
    constexpr std::size_t digit_count = 4;
    hold_ahead(digit_count);
    const auto digits = text_.substr(taken_, digit_count);
    std::uint32_t unit = 0;
    // Parsing stops at the first byte that is not a hex digit, and for an unsigned target a minus
    // sign stops it too. Two digits and then a quote give 2, which is reported as a cut-short
    // escape.
    const char* const end = std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16).ptr;
    const auto found = static_cast<std::size_t>(end - digits.data());

    taken_ += found;
    if (found == digit_count) return static_cast<char32_t>(unit);
    if (at_end()) return reject(ends_in_string);
    return reject(text_[taken_] == '"' ? escape_cut_short : "invalid escape");
}

/// The character that begins with the unit `first`. For one outside the basic plane it takes the second escape.
Result<char32_t> Scanner::join_surrogates(char32_t first) {
    // The whole escape is already taken, so `fail` leaves the position at its last digit, where
    // `reject` would take one byte more.
    if (is_low_surrogate(first)) return fail(std::string(lone_surrogate));
    if (!is_high_surrogate(first)) return first;

    if (!take_if('\\') || !take_if('u')) return reject(at_end() ? ends_in_string : escape_cut_short);
    TRY_ASSIGN(const char32_t second, take_hex_digits());
    if (!is_low_surrogate(second)) return fail(std::string(lone_surrogate));
    // For D83D and DE00, 0x3D << 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000 is U+1F600.
    return static_cast<char32_t>(0x10000 + ((first - first_high_surrogate) << 10) + (second - first_low_surrogate));
}

}  // namespace tessolar::json
