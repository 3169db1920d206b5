#include "collab/project/names.h"

#include <algorithm>
#include <optional>

#include "base/file_names.h"
#include "base/text.h"
#include "base/unicode.h"
#include "collab/project/layout.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t relative_path_max = 1024;

bool is_white_space_or_dot(char32_t character) {
    return character == '.' || is_white_space(character);
}

/// Windows also knows the folder by its short name, "TESSOL~" and a number. The piece is a safe file name, so Windows
/// takes it as it stands.
bool names_hidden_dir(std::string_view name) {
    constexpr std::string_view short_name = "TESSOL~";
    if (equal_ignoring_ascii_case(name, layout::hidden_dir_name)) return true;
    return name.size() == short_name.size() + 1 && is_ascii_digit(name.back()) &&
           equal_ignoring_ascii_case(name.substr(0, short_name.size()), short_name);
}

bool is_safe_relative_path(std::string_view relative) {
    if (relative.size() > relative_path_max) return false;
    const auto pieces = split(relative, '/');
    return std::ranges::all_of(pieces, is_safe_file_name) && !names_hidden_dir(pieces.front());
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
    std::ranges::replace_if(characters, is_unsafe_in_file_name, U'-');
    const auto replaced = from_characters(characters);

    // The dash after a device name counts towards the length too.
    const auto repaired = without_device_name(trim(replaced, is_white_space_or_dot));
    const std::string safe(trim_end(first_characters(repaired, folder_name_max), is_white_space_or_dot));
    return safe.empty() ? "Project" : safe;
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
