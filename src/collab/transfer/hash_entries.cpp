#include "collab/transfer/hash_entries.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <tuple>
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

using SlotRecord = os::SortedRecords::Record;
// Where each part of a slot lies, most significant byte first, so that slots sort by the hash and then by where their
// entry was kept.
constexpr std::size_t hash_bytes = 8;
constexpr std::size_t offset_bytes = 5;
constexpr std::size_t length_bytes = 3;
static_assert(hash_bytes + offset_bytes + length_bytes == std::tuple_size_v<SlotRecord>);

void put_bytes(std::span<unsigned char> into, std::uint64_t value) {
    for (auto& byte : into | std::views::reverse) {
        byte = static_cast<unsigned char>(value & 0xff);
        value >>= 8;
    }
}

std::uint64_t bytes_value(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    for (const auto byte : bytes) value = (value << 8) | byte;
    return value;
}

/// Where an entry read is kept, and the hash of its key.
struct Slot {
    std::uint64_t key_hash = 0;
    std::uint64_t offset = 0;
    std::uint64_t key_length = 0;
};

SlotRecord record_of_slot(const Slot& slot) {
    SlotRecord record{};
    const std::span bytes(record);
    put_bytes(bytes.first(hash_bytes), slot.key_hash);
    put_bytes(bytes.subspan(hash_bytes, offset_bytes), slot.offset);
    put_bytes(bytes.last(length_bytes), slot.key_length);
    return record;
}

Slot slot_of(const SlotRecord& record) {
    const std::span bytes(record);
    return {.key_hash = bytes_value(bytes.first(hash_bytes)),
            .offset = bytes_value(bytes.subspan(hash_bytes, offset_bytes)),
            .key_length = bytes_value(bytes.last(length_bytes))};
}

std::array<unsigned char, hash_bytes> hash_start(std::uint64_t key_hash) {
    std::array<unsigned char, hash_bytes> start{};
    put_bytes(start, key_hash);
    return start;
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
    std::size_t count = 0;
    std::ignore = for_each([&](std::string_view /*rest*/, const Hashed& /*hashed*/) { ++count; });
    return count;
}

Result<void> HashEntries::for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const {
    if (lost_read_) return fail("the hash cache's entries could not be read back");
    // The entries read whose keys share a hash, which are seldom more than one: of a key that came twice, the last
    // counts, and one that came since stands in for it.
    std::vector<Entry> sharing;
    std::uint64_t shared_hash = 0;
    const auto hand_over_sharing = [&] {
        for (auto entry = sharing.begin(); entry != sharing.end(); ++entry) {
            const bool again = std::ranges::find(entry + 1, sharing.end(), entry->rest, &Entry::rest) != sharing.end();
            if (!again && !added_.contains(entry->rest)) each(entry->rest, entry->hashed);
        }
        sharing.clear();
    };
    Result<void> read_all;
    TRY(read_slots_.for_each([&](const SlotRecord& record) {
        if (!read_all) return;
        const auto slot = slot_of(record);
        if (slot.key_hash != shared_hash) hand_over_sharing();
        shared_hash = slot.key_hash;
        auto entry = read_back(slot.offset, slot.key_length);
        if (entry) {
            sharing.push_back(*std::move(entry));
        } else {
            read_all = fail(std::move(entry).error());
        }
    }));
    TRY(read_all);
    hand_over_sharing();
    for (const auto& [rest, hashed] : added_) each(rest, hashed);
    return {};
}

void HashEntries::add_read(std::string_view rest, const Hashed& hashed) {
    // A key that long is no file's, and a terabyte of entries no cache's: leaving one out costs no more than hashing
    // the file again.
    if (rest.size() > longest_key) return;
    const auto offset = records_.add(record_of(rest, hashed));
    if (offset > farthest_offset) return;
    read_slots_.add(record_of_slot({.key_hash = hash_of(rest), .offset = offset, .key_length = rest.size()}));
}

/// Should sorting need a page that cannot be read back, none of the entries read are used: without them, files are
/// only hashed again, and the entries are never written, which would lose those of the file.
void HashEntries::settle_read_slots() {
    if (!read_slots_.sort()) lost_read_ = true;
}

Result<HashEntries::Entry> HashEntries::read_back(std::uint64_t offset, std::uint64_t key_length) const {
    std::string record(key_at + key_length, '\0');
    TRY(records_.read(offset, record));
    Entry entry{.rest = record.substr(key_at), .hashed = {}};
    std::memcpy(&entry.hashed.mark.size, record.data() + size_at, sizeof(std::uint64_t));
    std::memcpy(&entry.hashed.mark.modified_ns, record.data() + time_at, sizeof(std::uint64_t));
    std::memcpy(entry.hashed.digest.data(), record.data() + digest_at, entry.hashed.digest.size());
    return entry;
}

std::optional<Hashed> HashEntries::find_read(std::string_view rest) const {
    if (lost_read_) return std::nullopt;
    const auto candidates = read_slots_.starting_with(hash_start(hash_of(rest)));
    if (!candidates) return std::nullopt;
    // The last of a key was kept last.
    for (const auto& record : *candidates | std::views::reverse) {
        const auto slot = slot_of(record);
        if (slot.key_length != rest.size()) continue;
        const auto entry = read_back(slot.offset, slot.key_length);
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
