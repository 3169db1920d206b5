/*
 * Keeps the end of rclone's error output, cuts the output into lines and sorts failures by the
 * phrases found in it. Bytes stay undecoded in the tail and in `pending`, and become valid UTF-8
 * only on their way out. The phrase lists are in lower case, so each public check lowers the
 * output before it searches.
 */
#include "drive/rclone/output.h"

#include <algorithm>
#include <initializer_list>

#include "base/text.h"
#include "base/unicode.h"

namespace tessolar::drive {

namespace {

constexpr std::size_t output_tail_bytes = 8192;
constexpr std::size_t longest_pending_line = 16384;

// In UTF-8 every byte of a character after its first has the form 10xxxxxx. Of the two bytes C3
// A9, only A9 gives 80 under the mask.
bool continues_a_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> markers) {
    return std::ranges::any_of(markers, [&](std::string_view marker) { return text.contains(marker); });
}

// Takes ": 401" as a status only where no letter or digit follows. In "propfind x: 4010: 401" the
// first find is passed over, and the second, at the end of the line, counts.
bool is_listing_refused_with_401(std::string_view line) {
    constexpr std::string_view status = ": 401";
    if (!line.contains("propfind")) return false;
    for (auto at = line.find(status); at != std::string_view::npos; at = line.find(status)) {
        line.remove_prefix(at + status.size());
        if (line.empty() || !is_ascii_alphanumeric(line.front())) return true;
    }
    return false;
}

bool says_sign_in_rejected(std::string_view text) {
    return contains_any(text, {"401 unauthorized", "unauthorized: 401", "status 401", "status: 401", "status code 401",
                               "http error 401", "http error: unauthorized"}) ||
           std::ranges::any_of(split(text, '\n'), is_listing_refused_with_401);
}

bool says_network_failed(std::string_view text) {
    return contains_any(text, {"no such host", "connection refused", "connection reset", "i/o timeout", "timeout",
                               "network is unreachable", "dial tcp", "no route to host"});
}

}  // namespace

void DriveOutputTail::add(std::string_view bytes) {
    const auto tail = bytes_.lock();
    tail->append(bytes);
    if (tail->size() <= output_tail_bytes) return;
    // The cut moves forward to the start of a character, so the tail can come out a few bytes
    // shorter than the limit. If it would fall between C3 and A9, A9 goes too and 8191 bytes stay.
    tail->erase(tail->begin(), std::find_if_not(tail->end() - output_tail_bytes, tail->end(), continues_a_character));
}

std::string DriveOutputTail::text() const {
    return to_valid_utf8(bytes_.copy());
}

std::vector<std::string> take_complete_lines(std::string& pending, std::string_view bytes) {
    pending.append(bytes);
    std::vector<std::string> lines;
    // With "ab" pending, the bytes "c\r\nd" give the line "abc" and leave "d" for the next call.
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        lines.push_back(to_valid_utf8(trim_end(std::string_view(pending).substr(0, end), "\r")));
        pending.erase(0, end + 1);
    }
    // Measured after the whole lines have been taken out, so a large read made of short lines
    // loses nothing.
    if (pending.size() > longest_pending_line) pending.clear();
    return lines;
}

DriveErrorKind classify_drive_error(std::string_view output) {
    const auto text = to_ascii_lower(output);
    // The sign-in is looked for first: output that tells of both a 401 and a timeout counts as
    // `sign_in`.
    if (says_sign_in_rejected(text)) return DriveErrorKind::sign_in;
    return says_network_failed(text) ? DriveErrorKind::network : DriveErrorKind::other;
}

bool output_says_winfsp_missing(std::string_view output) {
    const auto text = to_ascii_lower(output);
    return text.contains("winfsp") && contains_any(text, {"cannot find", "not found", "not installed"});
}

bool output_says_forbidden(std::string_view output) {
    return to_ascii_lower(output).contains("403 forbidden");
}

}  // namespace tessolar::drive
