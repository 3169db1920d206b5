#include "collab/project/names.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/text.h"
#include "base/unicode.h"
#include "collab/project/layout.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t relative_path_max = 1024;
/// Windows drops these from the end of a name.
constexpr std::string_view dots_and_spaces = ". ";

bool is_unsafe_in_name(char32_t character) {
    return is_control(character) || std::u32string_view(UR"(<>:"/\|?*)").contains(character);
}

bool is_white_space_or_dot(char32_t character) {
    return character == '.' || is_white_space(character);
}

std::string_view before_first_dot(std::string_view name) {
    return name.substr(0, name.find('.'));
}

bool is_any_of(std::string_view text, std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(names, [&](auto name) { return equal_ignoring_ascii_case(text, name); });
}

bool is_port_name(std::string_view stem) {
    return is_any_of(stem.substr(0, 3), {"COM", "LPT"});
}

bool is_reserved_stem(std::string_view stem) {
    if (stem.size() == 4) return is_port_name(stem) && is_ascii_digit(stem.back());
    return is_any_of(stem, {"CON", "PRN", "AUX", "NUL"});
}

/// Windows opens the device whatever ending follows, and whatever spaces stand before that.
bool names_device(std::string_view piece) {
    const auto stem = trim_end(before_first_dot(piece), " ");
    return is_reserved_stem(stem) || is_any_of(stem, {"CONIN$", "CONOUT$"}) ||
           (is_port_name(stem) && is_any_of(stem.substr(3), {"¹", "²", "³"}));
}

/// Windows also knows the folder by its short name, "TESSOL~" and a number.
bool names_hidden_dir(std::string_view piece) {
    constexpr std::string_view short_name = "TESSOL~";
    const auto name = trim_end(piece, dots_and_spaces);
    if (equal_ignoring_ascii_case(name, layout::hidden_dir_name)) return true;
    return name.size() == short_name.size() + 1 && is_ascii_digit(name.back()) &&
           equal_ignoring_ascii_case(name.substr(0, short_name.size()), short_name);
}

bool is_safe_piece(std::string_view piece) {
    return !trim_end(piece, dots_and_spaces).empty() && !names_device(piece);
}

bool is_safe_relative_path(std::string_view relative) {
    if (relative.size() > relative_path_max || relative.find_first_of("\\:") != std::string_view::npos) return false;
    if (std::ranges::any_of(to_characters(relative), is_control)) return false;
    const auto pieces = split(relative, '/');
    return std::ranges::all_of(pieces, is_safe_piece) && !names_hidden_dir(pieces.front());
}

/// What is left of `path` after the pieces of `folder`; none when it does not begin with them.
std::optional<Path> path_below(const Path& folder, const Path& path) {
    const auto [unmatched, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // A separator at the folder's end shows as one more, empty, piece.
    if (unmatched != folder.end() && !unmatched->empty()) return std::nullopt;

    Path below;
    std::for_each(rest, path.end(), [&](const Path& piece) { below /= piece; });
    return below;
}

}  // namespace

std::string folder_name_for(std::string_view name) {
    auto characters = to_characters(name);
    std::ranges::replace_if(characters, is_unsafe_in_name, U'-');
    const auto replaced = from_characters(characters);

    const auto cut = first_characters(trim(replaced, is_white_space_or_dot), folder_name_max);
    const std::string safe(trim_end(cut, is_white_space_or_dot));
    if (safe.empty()) return "Project";
    return is_reserved_stem(before_first_dot(safe)) ? safe + '-' : safe;
}

std::string name_with_ending(std::string_view name, std::string_view ending) {
    const auto room = folder_name_max - std::min(count_characters(ending), folder_name_max);
    return folder_name_for(formatted("{}{}", first_characters(name, room), ending));
}

std::string_view set_stem(std::string_view set_name) {
    if (set_name.ends_with(".als")) set_name.remove_suffix(4);
    return set_name;
}

std::string set_path_in(std::string_view set_name, std::string_view fallback) {
    if (set_name.ends_with(".als") || set_name.ends_with(".ALS")) set_name.remove_suffix(4);
    return folder_name_for(trim(set_name).empty() ? fallback : set_name) + ".als";
}

Path unique_folder_name(const Path& root, std::string_view name) {
    auto folder = root / to_path(name);
    for (int number = 2; os::exists(folder); ++number) folder = root / to_path(formatted("{} ({})", name, number));
    return folder;
}

Path join_rel(const Path& folder, std::string_view relative) {
    return folder / to_path(trim_start(relative, "/")).make_preferred();
}

Result<Path> safe_join(const Path& folder, std::string_view relative) {
    if (!is_safe_relative_path(relative)) {
        return fail("The project lists a file at a path this app will not write: {}", relative);
    }
    return join_rel(folder, relative);
}

std::string rel_set_path(const Path& folder, const Path& path) {
    const auto below = path_below(folder, path);
    return below ? replace_all(to_text(*below), "\\", "/") : to_text(path);
}

bool lies_inside(const Path& folder, const Path& path) {
    return path_below(folder, path).has_value();
}

}  // namespace tessolar::collab
