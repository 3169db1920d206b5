#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/path.h"
#include "base/result.h"
#include "collab/transfer/hash_entries.h"
#include "os/file_mark.h"

namespace tessolar::collab {

struct FileHash {
    /// Lower-case hexadecimal.
    std::string sha256;
    std::uint64_t size = 0;
};

/// Reads the whole file, in constant memory.
Result<FileHash> sha256_file(const Path& path);

/// Whether the file can be read and holds the bytes of this hash.
[[nodiscard]] bool file_holds(const Path& path, std::string_view sha256);

/// Remembers the hashes of a folder's files for as long as their size and time stay the same. One thread at a time.
struct HashCache {
    Path file;
    HashEntries entries{};
    bool changed = false;
    /// The file was whole or missing when it was read, and may be written over as it stands.
    bool may_replace = false;
};

/// The cache of the files in `folder`, kept in `file`. Empty when the file is missing, unreadable or damaged:
/// without it, files are only hashed again.
[[nodiscard]] HashCache read_hash_cache(const Path& folder, const Path& file);

/// Whether `path` is a regular file with this hash and size. Reads the file only when the cache cannot tell.
[[nodiscard]] bool cached_file_hash(HashCache& cache, const Path& path, std::string_view sha256, std::uint64_t size);

/// Notes the hash of a file that bore `mark` when it held these bytes, so that the next look needs no reading.
void remember_file_hash(HashCache& cache, const Path& path, const os::FileMark& mark, std::string_view sha256);

/// Writes the cache when it has changed, and never over one that could not be read. A failure only costs time later,
/// so it is not reported.
void save_hash_cache(HashCache& cache);

}  // namespace tessolar::collab
