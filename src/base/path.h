#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessolar {

using Path = std::filesystem::path;

/// A path as UTF-8, with U+FFFD for whatever is not Unicode. With `to_path`, the only way between paths and text:
/// `Path`'s own conversions use the ANSI code page on Windows.
std::string to_text(const Path& path);
Path to_path(std::string_view text);

/// The path in lower case, with "\" between its pieces and none at its end.
std::string path_key(const Path& path);

/// Whether two paths name the same file, judged by their keys.
bool same_path(const Path& a, const Path& b);

}  // namespace tessolar
