#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "sandbox/engine/digests.h"
#include "sandbox/engine/set.h"

namespace tessolar::sandbox::engine {

struct Pack {
    Set set;
    std::map<std::string, Digest> files;         ///< By their path in the project folder.
    std::map<std::string, std::string> missing;  ///< Path to the track that uses it.
};

/// Brings the set's files into the project folder, never over another file, and writes a set that refers to them there.
Pack pack(const std::filesystem::path& set_file, const std::filesystem::path& project_folder,
          const std::filesystem::path& out_file);

}  // namespace tessolar::sandbox::engine
