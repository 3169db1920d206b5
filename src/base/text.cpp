/*
 * Changes case, compares, trims, splits and replaces text byte by byte. Only ASCII letters change
 * case, so the bytes of other UTF-8 characters pass through as they are. Trimming and splitting
 * give views into the caller's text, which must outlive them.
 */
#include "base/text.h"

#include <algorithm>
#include <utility>

namespace tessolar {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string to_ascii_lower(std::string_view text) {
    std::string changed(text);
    std::ranges::transform(changed, changed.begin(), lower);
    return changed;
}

std::string to_ascii_upper(std::string_view text) {
    std::string changed(text);
    std::ranges::transform(changed, changed.begin(), upper);
    return changed;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::string_view trim_start(std::string_view text, std::string_view characters) {
    // When nothing is left, the search gives `npos`, on which `substr` would throw; the text's
    // size gives an empty view instead.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view trim_end(std::string_view text, std::string_view characters) {
    const auto last = text.find_last_not_of(characters);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view trim(std::string_view text, std::string_view characters) {
    return trim_end(trim_start(text, characters), characters);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        pieces.push_back(text.substr(0, at));
        // Drops the piece together with its separator. "a,,b" gives "a", "" and "b", and "a," ends
        // with an empty piece.
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

void make_room(std::string& text, std::size_t room) {
    if (text.capacity() >= room) return;
    // Reserving in a fresh string avoids the doubling that `text` itself would undergo. The
    // contents are copied before the old buffer is released.
    std::string roomier;
    roomier.reserve(room);
    text = std::move(roomier.append(text));
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at position 0 again and again, and the loop would not end.
    if (from.empty()) return std::string(text);
    std::string replaced;
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        replaced.append(text.substr(0, at)).append(to);
        // The search resumes behind the match and does not look into `to`: replacing "aa" by "a"
        // in "aaa" gives "aa".
        text.remove_prefix(at + from.size());
    }
    return replaced.append(text);
}

}  // namespace tessolar
