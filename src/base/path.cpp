/*
 * Converts paths to and from UTF-8 and compares them by a normalised key. Overloads on the native
 * string type pick the conversion, so the public functions read the same on either system.
 */
#include "base/path.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace tessolar {
namespace {

// Each system uses one of each pair: paths are bytes on Linux and UTF-16 on Windows.

[[maybe_unused]] std::string from_native(const std::string& native) {
    return to_valid_utf8(native);
}

[[maybe_unused]] std::string from_native(const std::wstring& native) {
    return from_utf16(std::u16string(native.begin(), native.end()));
}

[[maybe_unused]] void to_native(std::string_view text, std::string& native) {
    native = text;
}

[[maybe_unused]] void to_native(std::string_view text, std::wstring& native) {
    const auto units = to_utf16(text);
    native.assign(units.begin(), units.end());
}

}  // namespace

std::string to_text(const Path& path) {
    return from_native(path.native());
}

Path to_path(std::string_view text) {
    Path::string_type native;
    to_native(text, native);
    return native;
}

// Both "C:/Data/" and "c:\data" give "c:\data", and the root "/" gives an empty key. Only the text
// is compared: ".." and links are not resolved.
std::string path_key(const Path& path) {
    auto text = to_text(path);
    std::ranges::replace(text, '/', '\\');
    return to_lower(trim_end(text, "\\"));
}

bool same_path(const Path& a, const Path& b) {
    return path_key(a) == path_key(b);
}

}  // namespace tessolar
