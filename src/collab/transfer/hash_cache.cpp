#include "collab/transfer/hash_cache.h"

#include <memory>
#include <tuple>
#include <utility>

#include "base/sha256.h"
#include "collab/project/record_file.h"
#include "os/file.h"
#include "os/file_mark.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t hash_buffer_size = std::size_t{1024} * 1024;

Known known(const os::FileMark& mark, std::string sha256) {
    return {.size = mark.size,
            .modified_ms = mark.modified_ns / 1'000'000,
            .sha256 = std::move(sha256),
            .modified_ns = mark.modified_ns};
}

std::optional<os::FileMark> mark_of(const Known& entry) {
    if (!entry.modified_ns) return std::nullopt;
    return os::FileMark{.size = entry.size, .modified_ns = *entry.modified_ns};
}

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

HashCache read_hash_cache(const Path& file) {
    auto found = find_record<KnownMap>(file);
    HashCache cache{.file = file, .may_replace = found && !found->is_damaged()};
    if (found && found->record) cache.entries = *std::move(found->record);
    return cache;
}

bool cached_file_hash(HashCache& cache, const Path& path, std::string_view sha256, std::uint64_t size) {
    const auto info = os::link_info(path);
    if (!info || info->kind != os::FileKind::file || info->size != size) return false;
    const auto mark = os::file_mark(*info);

    auto key = path_key(path);
    if (const auto known = cache.entries.find(key); known != cache.entries.end()) {
        if (mark && mark_of(known->second) == mark) return known->second.sha256 == sha256;
    }

    const auto hash = sha256_file(path);
    if (!hash) return false;
    if (mark) {
        cache.entries.insert_or_assign(std::move(key), known(*mark, hash->sha256));
        cache.changed = true;
    }
    return hash->sha256 == sha256;
}

void remember_file_hash(HashCache& cache, const Path& path, const os::FileMark& mark, std::string_view sha256) {
    cache.entries.insert_or_assign(path_key(path), known(mark, std::string(sha256)));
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
