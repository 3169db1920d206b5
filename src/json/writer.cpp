/*
 * Builds JSON text by appending to `text_`, which is either kept whole or emptied into a sink
 * between entries. The templates in the header drive it: `open`, then `begin_entry` or
 * `begin_member` before each item, then `close`; `just_opened_` and `depth_` decide on commas,
 * line breaks and indentation. Trouble does not stop the writing but is remembered, and
 * `exact_text` or `finish_exact` reports it at the end.
 */
#include "json/writer.h"

#include <cassert>
#include <utility>

#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "base/unicode.h"
#include "json/number.h"

namespace tessolar::json {
namespace {

/// How much text a writer with a sink gathers before handing it on.
constexpr std::size_t piece_size = std::size_t{64} * 1024;
/// A piece goes when it is full and the next entry begins: room for that entry too, within reason.
constexpr std::size_t piece_room = piece_size + std::size_t{4} * 1024;

}  // namespace

void Writer::write(const Path& path) {
    const std::string text = to_text(path);
    // A path that does not survive the way to text and back would name another file when read
    // again. The text is written all the same, which is good enough for `text`.
    if (to_path(text) != path) altered_a_path_ = true;
    write_string(text);
}

void Writer::write(const Uint128& integer) {
    text_ += integer.digits();
}

std::string Writer::text() && {
    assert(!failure_ && "a text that could not be written whole needs exact_text or finish_exact");
    return std::move(text_);
}

Result<std::string> Writer::exact_text() && {
    TRY(check_exact());
    return std::move(text_);
}

// Needs a writer that was given a sink. Earlier pieces may have gone out before a failure shows;
// the last one is then held back.
Result<void> Writer::finish_exact() && {
    TRY(check_exact());
    if (!text_.empty()) sink_(text_);
    text_.clear();
    return {};
}

void Writer::write_value(const Value& value) {
    if (value.is_string()) {
        write_string(value.text());
    } else if (value.is_array()) {
        write(value.elements());
    } else if (value.is_object()) {
        write(value.members());
    } else if (const auto boolean = value.as_bool()) {
        text_ += *boolean ? "true" : "false";
    } else if (const auto natural = value.as_u64()) {
        text_ += std::to_string(*natural);
    } else if (const auto negative = value.as_i64()) {
        text_ += std::to_string(*negative);
    } else if (const auto number = value.as_f64()) {
        text_ += float_text(*number);
    } else {
        text_ += "null";
    }
}

void Writer::write_string(std::string_view text) {
    text_ += '"';
    for (const char byte : to_valid_utf8(text)) {
        // The cast keeps bytes from 0x80 up, which are negative where char is signed, from passing
        // for control characters. They belong to UTF-8 sequences and go out unchanged.
        if (byte == '"' || byte == '\\' || static_cast<unsigned char>(byte) < 0x20) {
            write_escape(byte);
        } else {
            text_ += byte;
        }
    }
    text_ += '"';
}

void Writer::write_escape(char byte) {
    switch (byte) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\b': text_ += "\\b"; break;
        case '\f': text_ += "\\f"; break;
        case '\n': text_ += "\\n"; break;
        case '\r': text_ += "\\r"; break;
        case '\t': text_ += "\\t"; break;
        default: text_ += formatted("\\u{:04x}", static_cast<int>(byte));
    }
}

void Writer::open(char bracket) {
    text_ += bracket;
    ++depth_;
    just_opened_ = true;
}

void Writer::close(char bracket) {
    // Lowered before the line break, so that the bracket lines up with the line that opened it.
    --depth_;
    // An empty container stays on one line, as [] or {}. Clearing the flag also tells the
    // enclosing container that its next entry needs a comma.
    if (!std::exchange(just_opened_, false)) break_line();
    text_ += bracket;
}

void Writer::begin_entry() {
    // Comes before the comma, so pieces are cut between entries and the comma starts the next
    // piece.
    hand_on_full_piece();
    if (!std::exchange(just_opened_, false)) text_ += ',';
    break_line();
}

void Writer::begin_member(std::string_view key) {
    begin_entry();
    write_string(key);
    text_ += layout_ == Layout::pretty ? ": " : ":";
}

void Writer::fail_with(std::string why) {
    if (!failure_) failure_ = std::move(why);
}

Result<void> Writer::check_exact() const {
    // A reported failure takes precedence over an altered path.
    if (failure_) return fail(*failure_);
    if (altered_a_path_) return fail("path contains invalid UTF-8 characters");
    return {};
}

void Writer::hand_on_full_piece() {
    if (!sink_) return;
    // Half way, the text moves to room for a whole piece, which it would otherwise double its room to reach. A short
    // document never takes that room.
    if (text_.size() >= piece_size / 2) make_room(text_, piece_room);
    // Checked only between entries, so one long string can make a piece much larger than this.
    if (text_.size() < piece_size) return;
    // The sink gets a view of `text_`, which is cleared next, so it must use or copy the bytes
    // before it returns.
    sink_(text_);
    text_.clear();
}

void Writer::break_line() {
    if (layout_ == Layout::compact) return;
    text_ += '\n';
    // Two blanks a level: an entry at depth 2 is indented by four.
    text_.append(2 * depth_, ' ');
}

}  // namespace tessolar::json
