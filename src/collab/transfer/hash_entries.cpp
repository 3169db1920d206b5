#include "collab/transfer/hash_entries.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "collab/records/hashes.h"
#include "json/read.h"

namespace tessolar::collab {
namespace {

constexpr std::uint64_t ns_a_ms = 1'000'000;
constexpr std::uint64_t longest_key = (std::uint64_t{1} << 24) - 1;
constexpr std::uint64_t farthest_offset = (std::uint64_t{1} << 40) - 1;

// Where each part of a kept entry lies: its mark, its digest, and then its key.
constexpr std::size_t size_at = 0;
constexpr std::size_t time_at = size_at + sizeof(std::uint64_t);
constexpr std::size_t digest_at = time_at + sizeof(std::uint64_t);
constexpr std::size_t key_at = digest_at + std::tuple_size_v<Digest>;

std::uint64_t hash_of(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

Known known_of(const Hashed& hashed) {
    return {.size = hashed.mark.size,
            .modified_ms = hashed.mark.modified_ns / ns_a_ms,
            .sha256 = to_lower_hex({hashed.digest.data(), hashed.digest.size()}),
            .modified_ns = hashed.mark.modified_ns};
}

std::string record_of(std::string_view rest, const Hashed& hashed) {
    std::string record(key_at, '\0');
    std::memcpy(record.data() + size_at, &hashed.mark.size, sizeof(std::uint64_t));
    std::memcpy(record.data() + time_at, &hashed.mark.modified_ns, sizeof(std::uint64_t));
    std::memcpy(record.data() + digest_at, hashed.digest.data(), hashed.digest.size());
    return record.append(rest);
}

}  // namespace

std::optional<Digest> digest_of(std::string_view sha256) {
    Digest digest{};
    const auto bytes = from_lower_hex(sha256);
    if (!bytes || bytes->size() != digest.size()) return std::nullopt;
    std::ranges::copy(*bytes, digest.begin());
    return digest;
}

std::optional<std::string_view> HashEntries::rest_of(std::string_view key) const {
    if (!key.starts_with(folder_key_)) return std::nullopt;
    return key.substr(folder_key_.size());
}

std::optional<Hashed> HashEntries::find(std::string_view rest) const {
    if (const auto added = added_.find(rest); added != added_.end()) return added->second;
    return find_read(rest);
}

void HashEntries::insert_or_assign(std::string_view rest, const Hashed& hashed) {
    added_.insert_or_assign(std::string(rest), hashed);
}

std::size_t HashEntries::size() const {
    return read_slots_.size() +
           std::ranges::count_if(added_, [&](const auto& added) { return !find_read(added.first); });
}

Result<void> HashEntries::for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const {
    if (lost_read_) return fail("the hash cache's entries could not be read back");
    for (const auto& slot : read_slots_) {
        TRY_ASSIGN(const auto entry, read_back(slot));
        if (!added_.contains(entry.rest)) each(entry.rest, entry.hashed);
    }
    for (const auto& [rest, hashed] : added_) each(rest, hashed);
    return {};
}

void HashEntries::add_read(std::string_view rest, const Hashed& hashed) {
    // A key that long is no file's, and a terabyte of entries no cache's: leaving one out costs no more than hashing
    // the file again.
    if (rest.size() > longest_key) return;
    const auto offset = records_.add(record_of(rest, hashed));
    if (offset > farthest_offset) return;
    read_slots_.push_back(
        {.key_hash = hash_of(rest), .offset = offset & farthest_offset, .key_length = rest.size() & longest_key});
}

/// Puts the entries read in the order of their hashes and keeps only the last of a key that came twice. Should that
/// need an entry that cannot be read back, none are kept: without them, files are only hashed again, and the entries
/// are never written, which would lose those of the file.
void HashEntries::settle_read_slots() {
    // By where they were kept too, which is the order they came in, so that the last of a key stays last; sorting in
    // place takes no room beside them.
    const auto order = [](const Slot& slot) { return std::pair(slot.key_hash, std::uint64_t{slot.offset}); };
    std::ranges::sort(read_slots_, {}, order);
    std::vector<bool> superseded(read_slots_.size());
    for (std::size_t start = 0, end = 0; start < read_slots_.size(); start = end) {
        for (end = start + 1; end < read_slots_.size() && read_slots_[end].key_hash == read_slots_[start].key_hash;)
            ++end;
        if (end - start > 1 && !mark_superseded(start, end, superseded)) {
            read_slots_.clear();
            lost_read_ = true;
            return;
        }
    }
    std::size_t staying = 0;
    for (std::size_t index = 0; index < read_slots_.size(); ++index) {
        if (!superseded[index]) read_slots_[staying++] = read_slots_[index];
    }
    read_slots_.resize(staying);
}

bool HashEntries::mark_superseded(std::size_t start, std::size_t end, std::vector<bool>& superseded) const {
    std::vector<std::string> keys;
    for (auto index = start; index < end; ++index) {
        const auto entry = read_back(read_slots_[index]);
        if (!entry) return false;
        keys.push_back(entry->rest);
    }
    for (std::size_t earlier = 0; earlier < keys.size(); ++earlier) {
        superseded[start + earlier] = std::ranges::find(keys.begin() + static_cast<std::ptrdiff_t>(earlier) + 1,
                                                        keys.end(), keys[earlier]) != keys.end();
    }
    return true;
}

Result<HashEntries::Entry> HashEntries::read_back(const Slot& slot) const {
    std::string record(key_at + slot.key_length, '\0');
    TRY(records_.read(slot.offset, record));
    Entry entry{.rest = record.substr(key_at), .hashed = {}};
    std::memcpy(&entry.hashed.mark.size, record.data() + size_at, sizeof(std::uint64_t));
    std::memcpy(&entry.hashed.mark.modified_ns, record.data() + time_at, sizeof(std::uint64_t));
    std::memcpy(entry.hashed.digest.data(), record.data() + digest_at, entry.hashed.digest.size());
    return entry;
}

std::optional<Hashed> HashEntries::find_read(std::string_view rest) const {
    const auto candidates = std::ranges::equal_range(read_slots_, hash_of(rest), {}, &Slot::key_hash);
    for (const auto& slot : candidates) {
        if (slot.key_length != rest.size()) continue;
        const auto entry = read_back(slot);
        if (entry && entry->rest == rest) return entry->hashed;
    }
    return std::nullopt;
}

Result<void> read_into(json::Reader& reader, HashEntries& entries) {
    entries = HashEntries(entries.folder_key_);
    TRY(reader.open_object("a map"));
    while (true) {
        TRY_ASSIGN(const auto key, reader.next_key());
        if (!key) {
            entries.settle_read_slots();
            return {};
        }
        // The key is copied, as reading its value may move what it views.
        const auto rest = entries.rest_of(*key).transform([](std::string_view kept) { return std::string(kept); });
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
        const auto written = entries.for_each([&](std::string_view rest, const Hashed& hashed) {
            member(entries.folder_key() + std::string(rest), known_of(hashed));
        });
        if (!written) writer.fail_with(written.error());
    });
}

}  // namespace tessolar::collab
