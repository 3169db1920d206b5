/*
 * Reads the version that a script folder declares in its `protocol.py`, and compares dotted
 * version texts. The file is searched as text, line by line, and is not run as Python. For a
 * comparison both texts become lists of numbers, so 0.10 comes after 0.9.
 */
#include "live/script/version.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/text.h"
#include "base/unicode.h"
#include "os/file.h"

namespace tessolar::live {
namespace {

// Cuts the prefix off `text` and tells whether it was there; without it `text` stays as it was.
bool skip(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::vector<std::uint64_t> version_numbers(std::string_view version) {
    std::vector<std::uint64_t> numbers;
    for (auto piece : split(version, '.')) {
        piece = trim(piece);
        skip(piece, "+");
        numbers.push_back(parse_number<std::uint64_t>(piece).value_or(0));
    }
    return numbers;
}

/// The version in a line of Python like `SCRIPT_VERSION = "0.5.1"`.
std::optional<std::string> declared_version(std::string_view line) {
    line = trim(line);
    if (!skip(line, "SCRIPT_VERSION")) return std::nullopt;
    line = trim_start(line);
    if (!skip(line, "=")) return std::nullopt;
    line = trim_start(line);
    if (!line.starts_with('"') && !line.starts_with('\'')) return std::nullopt;

    // The quote that opened the text must also close it. In `"0.5.1"  # note` the closing quote is
    // at 6, so the five characters from 1 on are returned.
    const auto closing = line.find(line.front(), 1);
    if (closing == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, closing - 1));
}

}  // namespace

bool version_at_least(std::string_view a, std::string_view b) {
    auto first = version_numbers(a);
    auto second = version_numbers(b);
    const auto length = std::max(first.size(), second.size());
    // Without the zeros the shorter list would compare as less, and 1.2 would not reach 1.2.0.
    first.resize(length);
    second.resize(length);
    return first >= second;
}

std::optional<std::string> read_script_version(const Path& folder) {
    const auto source = os::read_file(folder / "protocol.py");
    if (!source || !is_utf8(*source)) return std::nullopt;
    for (const auto line : split(*source, '\n')) {
        // The first line that declares a version wins.
        if (auto version = declared_version(line)) return version;
    }
    return std::nullopt;
}

}  // namespace tessolar::live
