#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessolar::sandbox::engine {

struct Digest {
    std::string sha256;
    std::uint64_t size = 0;

    bool operator==(const Digest&) const = default;
};

/// Reads the whole file.
Digest digest_of(const std::filesystem::path& file);

/// The same, read again only when the file's size or time changed since this process last read it. A serving engine
/// packs the same project at every save, and a project's samples rarely change.
Digest remembered_digest_of(const std::filesystem::path& file);

}  // namespace tessolar::sandbox::engine
