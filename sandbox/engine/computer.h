#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace tessolar::sandbox::engine {

/// What a computer lacks. It has everything else.
struct Computer {
    std::set<std::string> lacking_plugins;
    std::set<std::string> lacking_packs;
};

/// Reads the nearest sandbox-computer.txt in the folders above the file. One engine may serve several computers of
/// a test, so a file's place is all that tells them apart.
Computer computer_that_holds(const std::filesystem::path& file);

}  // namespace tessolar::sandbox::engine
