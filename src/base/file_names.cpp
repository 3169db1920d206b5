/*
 * Decides whether a name can be used for a file on Windows, and alters names that Windows would
 * take for a device.
 */
#include "base/file_names.h"

#include <algorithm>
#include <initializer_list>

#include "base/text.h"
#include "base/unicode.h"

namespace tessolar {
namespace {

bool is_any_of(std::string_view text, std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(names, [&](auto name) { return equal_ignoring_ascii_case(text, name); });
}

/// The part of a name that Windows looks at for a device.
std::string_view stem_of(std::string_view name) {
    // Cuts at the first dot, then drops spaces: "nul .txt" gives "nul".
    return trim_end(name.substr(0, name.find('.')), " ");
}

bool is_port(std::string_view stem) {
    // The superscript digits take two bytes each in UTF-8, so they are compared as strings and not
    // through the length of 4.
    return is_any_of(stem.substr(0, 3), {"COM", "LPT"}) &&
           ((stem.size() == 4 && is_ascii_digit(stem.back())) || is_any_of(stem.substr(3), {"¹", "²", "³"}));
}

}  // namespace

bool is_unsafe_in_file_name(char32_t character) {
    return is_control(character) || std::u32string_view(UR"(<>:"/\|?*)").contains(character);
}

bool names_device(std::string_view name) {
    const auto stem = stem_of(name);
    return is_port(stem) || is_any_of(stem, {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"});
}

bool is_safe_file_name(std::string_view name) {
    // The UTF-8 check comes before `to_characters` below splits the name.
    if (name.empty() || name.ends_with('.') || name.ends_with(' ') || !is_utf8(name)) return false;
    return std::ranges::none_of(to_characters(name), is_unsafe_in_file_name) && !names_device(name);
}

std::string without_device_name(std::string_view name) {
    std::string safe(name);
    // The dash goes right after the stem, which then matches no device: "con.txt" becomes
    // "con-.txt".
    if (names_device(name)) safe.insert(stem_of(name).size(), 1, '-');
    return safe;
}

}  // namespace tessolar
