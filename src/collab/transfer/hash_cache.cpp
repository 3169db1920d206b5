#include "collab/transfer/hash_cache.h"

#include <memory>
#include <tuple>
#include <utility>

#include "base/sha256.h"
#include "collab/project/record_file.h"
#include "json/read.h"
#include "os/file.h"
#include "os/file_mark.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

/// Large enough that reading costs little beside hashing; a larger one hashed no faster, and would make the memory of
/// hashing a set grow with its project.
constexpr std::size_t hash_buffer_size = std::size_t{64} * 1024;

}  // namespace

Result<FileHash> sha256_file(const Path& path) {
    auto reader = os::FileReader::open(path);
    if (!reader) return fail(unreadable(path, reader.error()));

    const auto buffer = std::make_unique_for_overwrite<char[]>(hash_buffer_size);
    Sha256 digest;
    std::uint64_t size = 0;
    while (true) {
        const auto length = reader->read({buffer.get(), hash_buffer_size});
        if (!length) return fail(unreadable(path, length.error()));
        if (*length == 0) return FileHash{.sha256 = digest.finish(), .size = size};
        digest.add({buffer.get(), *length});
        size += *length;
    }
}

bool file_holds(const Path& path, std::string_view sha256) {
    const auto hash = sha256_file(path);
    return hash && hash->sha256 == sha256;
}

HashCache read_hash_cache(const Path& folder, const Path& file) {
    HashEntries empty(path_key(folder) + '\\');
    auto found = os::find_record_in_pieces<HashEntries>(file, [&](const os::NextPiece& next) -> Result<HashEntries> {
        HashEntries entries(empty.folder_key());
        TRY(json::from_pieces_into(next, entries));
        return entries;
    });
    HashCache cache{.file = file, .entries = std::move(empty), .may_replace = found && !found->is_damaged()};
    if (found && found->record) cache.entries = *std::move(found->record);
    return cache;
}

bool cached_file_hash(HashCache& cache, const Path& path, std::string_view sha256, std::uint64_t size) {
    const auto info = os::link_info(path);
    if (!info || info->kind != os::FileKind::file || info->size != size) return false;
    const auto mark = os::file_mark(*info);

    const auto key = path_key(path);
    if (const auto rest = cache.entries.rest_of(key); rest && mark) {
        if (const auto known = cache.entries.find(*rest); known && known->mark == *mark) {
            return digest_of(sha256) == known->digest;
        }
    }

    const auto hash = sha256_file(path);
    if (!hash) return false;
    if (mark) remember_file_hash(cache, path, *mark, hash->sha256);
    return hash->sha256 == sha256;
}

void remember_file_hash(HashCache& cache, const Path& path, const os::FileMark& mark, std::string_view sha256) {
    // A file outside the folder has no entry, nor has what is no hash.
    const auto key = path_key(path);
    const auto rest = cache.entries.rest_of(key);
    const auto digest = digest_of(sha256);
    if (!rest || !digest) return;
    cache.entries.insert_or_assign(*rest, Hashed{.mark = mark, .digest = *digest});
    cache.changed = true;
}

void save_hash_cache(HashCache& cache) {
    if (!std::exchange(cache.changed, false)) return;
    // The way the file was found when it was read still holds, which spares a large project's cache a second reading.
    // One that was damaged or could not be read is looked at again, to be set aside or left alone.
    if (cache.may_replace) {
        std::ignore = write_record(cache.file, cache.entries);
    } else {
        write_hint(cache.file, cache.entries);
    }
}

}  // namespace tessolar::collab
