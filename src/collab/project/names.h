#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

/// Turns names and paths that other people chose into ones that are safe to write on this computer.
namespace tessolar::collab {

/// The longest name that `folder_name_for` gives, in characters.
inline constexpr std::size_t folder_name_max = 80;

/// A name that Windows accepts for a file or folder, as close to `name` as possible. Never empty.
[[nodiscard]] std::string folder_name_for(std::string_view name);

/// As `folder_name_for` of both together, but shortens `name` where that would cut off the ending.
[[nodiscard]] std::string name_with_ending(std::string_view name, std::string_view ending);

/// The name without a final ".als".
[[nodiscard]] std::string_view set_stem(std::string_view set_name);

/// The file name that a set gets inside a project folder; made from `fallback` when the set's name says nothing.
[[nodiscard]] std::string set_path_in(std::string_view set_name, std::string_view fallback);

/// `root`/`name`, or the first of "name (2)", "name (3)", ... that does not exist yet.
[[nodiscard]] Path unique_folder_name(const Path& root, std::string_view name);

/// Appends a "/"-separated path that this program made itself. Checks nothing.
[[nodiscard]] Path join_rel(const Path& folder, std::string_view relative);

/// Appends a "/"-separated path from a manifest or the service. Refuses one that could leave the folder, reach its
/// hidden state or name a device.
Result<Path> safe_join(const Path& folder, std::string_view relative);

/// The "/"-separated path below `folder`, or the whole path when it lies elsewhere.
[[nodiscard]] std::string rel_set_path(const Path& folder, const Path& path);

/// Whether `path` is `folder` or lies below it, compared piece by piece.
[[nodiscard]] bool lies_inside(const Path& folder, const Path& path);

}  // namespace tessolar::collab
