#include "collab/transfer/hash_cache.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "base/encoding.h"
#include "base/sha256.h"
#include "collab/project/record_file.h"
#include "json/read.h"
#include "os/file.h"
#include "os/file_mark.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t hash_buffer_size = std::size_t{1024} * 1024;
constexpr std::uint64_t ns_a_ms = 1'000'000;
constexpr std::size_t key_block_size = std::size_t{64} * 1024;

/// The digest that a lower-case hexadecimal hash stands for.
std::optional<std::array<char, 32>> digest_of(std::string_view sha256) {
    std::array<char, 32> digest{};
    const auto bytes = from_lower_hex(sha256);
    if (!bytes || bytes->size() != digest.size()) return std::nullopt;
    std::ranges::copy(*bytes, digest.begin());
    return digest;
}

Known known_of(const Hashed& hashed) {
    return {.size = hashed.mark.size,
            .modified_ms = hashed.mark.modified_ns / ns_a_ms,
            .sha256 = to_lower_hex({hashed.digest.data(), hashed.digest.size()}),
            .modified_ns = hashed.mark.modified_ns};
}

/// What the entries keep of a file's whole path key: none for a file outside their folder.
std::optional<std::string_view> rest_of(const HashEntries& entries, std::string_view key) {
    if (!key.starts_with(entries.folder_key())) return std::nullopt;
    return key.substr(entries.folder_key().size());
}

}  // namespace

const Hashed* HashEntries::find(std::string_view rest) const {
    if (const auto added = added_.find(rest); added != added_.end()) return &added->second;
    const auto read = std::ranges::lower_bound(read_, rest, {}, &Read::key);
    return read != read_.end() && read->key == rest ? &read->hashed : nullptr;
}

void HashEntries::insert_or_assign(std::string_view rest, const Hashed& hashed) {
    added_.insert_or_assign(std::string(rest), hashed);
}

std::size_t HashEntries::size() const {
    return read_.size() + std::ranges::count_if(added_, [&](const auto& added) {
               const auto read = std::ranges::lower_bound(read_, std::string_view(added.first), {}, &Read::key);
               return read == read_.end() || read->key != added.first;
           });
}

void HashEntries::for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const {
    auto added = added_.begin();
    for (const auto& entry : read_) {
        const auto key = entry.key;
        for (; added != added_.end() && added->first < key; ++added) each(added->first, added->second);
        if (added != added_.end() && added->first == key) continue;
        each(key, entry.hashed);
    }
    for (; added != added_.end(); ++added) each(added->first, added->second);
}

void HashEntries::add_read(std::string_view rest, const Hashed& hashed) {
    if (key_blocks_.empty() || key_blocks_.back().capacity() - key_blocks_.back().size() < rest.size()) {
        key_blocks_.emplace_back().reserve(std::max(key_block_size, rest.size()));
    }
    auto& block = key_blocks_.back();
    const auto start = block.size();
    block.append(rest);
    read_.push_back({.key = std::string_view(block).substr(start), .hashed = hashed});
}

/// A cache that this program wrote is in order already. Of a key that comes twice the last entry counts.
void HashEntries::order_read() {
    if (!std::ranges::is_sorted(read_, {}, &Read::key)) std::ranges::stable_sort(read_, {}, &Read::key);
    std::size_t kept = 0;
    for (std::size_t index = 0; index < read_.size(); ++index) {
        if (index + 1 < read_.size() && read_[index].key == read_[index + 1].key) continue;
        read_[kept++] = read_[index];
    }
    read_.resize(kept);
}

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

Result<void> read_into(json::Reader& reader, HashEntries& entries) {
    entries = HashEntries(entries.folder_key_);
    TRY(reader.open_object("a map"));
    while (true) {
        TRY_ASSIGN(const auto key, reader.next_key());
        if (!key) {
            entries.order_read();
            return {};
        }
        const auto rest = rest_of(entries, *key).transform([](std::string_view kept) { return std::string(kept); });
        TRY(reader.enter_member());
        Known known;
        TRY(json::read_into(reader, known));
        // An entry of an earlier version has only milliseconds, so it matches nothing and is hashed again.
        const auto digest = digest_of(known.sha256);
        if (!rest || !known.modified_ns || !digest) continue;
        entries.add_read(*rest,
                         Hashed{.mark = {.size = known.size, .modified_ns = *known.modified_ns}, .digest = *digest});
    }
}

void write_json(json::Writer& writer, const HashEntries& entries) {
    writer.write_object([&](const auto& member) {
        entries.for_each([&](std::string_view rest, const Hashed& hashed) {
            member(entries.folder_key() + std::string(rest), known_of(hashed));
        });
    });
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
    if (const auto rest = rest_of(cache.entries, key); rest && mark) {
        if (const auto* known = cache.entries.find(*rest); known && known->mark == *mark) {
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
    const auto rest = rest_of(cache.entries, key);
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
