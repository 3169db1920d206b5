/*
 * Converts paths to and from UTF-8 and moves whole files in and out of strings, byte for byte.
 */
#include "sandbox/common/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessolar::sandbox {

std::filesystem::path from_utf8(std::string_view text) {
    // Through u8string the path takes the bytes as UTF-8, whatever the system's narrow encoding
    // is.
    return std::u8string(text.begin(), text.end());
}

std::string to_utf8(const std::filesystem::path& path) {
    const auto text = path.generic_u8string();
    return {text.begin(), text.end()};
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path)) throw std::runtime_error("cannot read " + to_utf8(path));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Without the flush, a write that fails late would go unseen in the destructor.
    if (!file.write(bytes.data(), std::ssize(bytes)).flush()) throw std::runtime_error("cannot write " + to_utf8(path));
}

}  // namespace tessolar::sandbox
