#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "collab/records/hashes.h"
#include "json/reader.h"
#include "json/writer.h"
#include "os/file_mark.h"

namespace tessolar::collab {

struct FileHash {
    /// Lower-case hexadecimal.
    std::string sha256;
    std::uint64_t size = 0;
};

/// Reads the whole file, in constant memory.
Result<FileHash> sha256_file(const Path& path);

/// What the cache knows of one file, in little room: the digest that the file had while it bore this mark.
struct Hashed {
    os::FileMark mark;
    std::array<char, 32> digest{};
};

/// A cache's entries, each under its file's path key less the key of the folder, which all of them share. On disk
/// they are a `KnownMap` under the whole keys. Those that were read are kept side by side in little room, as a large
/// project has many; those that came since are kept apart, and stand in for any read under the same key.
class HashEntries {
public:
    explicit HashEntries(std::string folder_key = {}) : folder_key_(std::move(folder_key)) {}
    // The entries read view keys in blocks of their own, which a copy would share.
    HashEntries(const HashEntries&) = delete;
    HashEntries& operator=(const HashEntries&) = delete;
    HashEntries(HashEntries&&) = default;
    HashEntries& operator=(HashEntries&&) = default;
    ~HashEntries() = default;

    /// The folder's path key and the separator after it; empty for entries under their whole keys.
    [[nodiscard]] const std::string& folder_key() const { return folder_key_; }

    [[nodiscard]] const Hashed* find(std::string_view rest) const;
    void insert_or_assign(std::string_view rest, const Hashed& hashed);
    [[nodiscard]] std::size_t size() const;

    /// Hands `each` every entry in the order of its key.
    void for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const;

    friend Result<void> read_into(json::Reader& reader, HashEntries& entries);

private:
    struct Read {
        std::string_view key;  ///< In `key_blocks_`.
        Hashed hashed;
    };

    void add_read(std::string_view rest, const Hashed& hashed);
    void order_read();

    std::string folder_key_;
    /// A large project's keys, one after another in blocks that never grow past the room they were made with, so
    /// that their bytes never move and reading them takes no more than they need.
    std::vector<std::string> key_blocks_;
    /// In the order of their keys, each key once. Kept in pieces, as it grows without being moved.
    std::deque<Read> read_;
    std::map<std::string, Hashed, std::less<>> added_;
};

/// Reads a `KnownMap`, leaving out what can never match: an entry without the time's full resolution, a file outside
/// the folder, a hash that is not one.
Result<void> read_into(json::Reader& reader, HashEntries& entries);
void write_json(json::Writer& writer, const HashEntries& entries);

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
