#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessolar::sandbox {

std::filesystem::path from_utf8(std::string_view text);
/// With "/" between the names, on every system.
std::string to_utf8(const std::filesystem::path& path);

/// Both throw on failure. Writing makes the folders that are missing.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessolar::sandbox
