#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/reader.h"
#include "json/writer.h"
#include "os/file_mark.h"
#include "os/spilled_bytes.h"

namespace tessolar::collab {

/// A SHA-256 digest as bytes.
using Digest = std::array<char, 32>;

/// The digest that a lower-case hexadecimal hash stands for.
[[nodiscard]] std::optional<Digest> digest_of(std::string_view sha256);

/// What the cache knows of one file, in little room: the digest that the file had while it bore this mark.
struct Hashed {
    os::FileMark mark;
    Digest digest{};
};

/// A hash cache's entries, each under its file's path key less the key of the folder, which all of them share. On
/// disk they are a `KnownMap` under the whole keys. Those that were read are kept aside in a scratch file, as a large
/// project has many, and only a hash of each key stays in memory to find them by; those that came since are kept in
/// memory, and stand in for any read under the same key.
class HashEntries {
public:
    explicit HashEntries(std::string folder_key = {}) : folder_key_(std::move(folder_key)) {}

    /// The folder's path key and the separator after it; empty for entries under their whole keys.
    [[nodiscard]] const std::string& folder_key() const { return folder_key_; }
    /// What the entries keep of a file's whole path key: none for a file outside their folder.
    [[nodiscard]] std::optional<std::string_view> rest_of(std::string_view key) const;

    /// None also when a kept entry cannot be read back: without it, the file is only hashed again.
    [[nodiscard]] std::optional<Hashed> find(std::string_view rest) const;
    void insert_or_assign(std::string_view rest, const Hashed& hashed);
    [[nodiscard]] std::size_t size() const;

    /// Hands `each` every entry once, in no order that means anything. Fails when a kept entry cannot be read back.
    Result<void> for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const;

    friend Result<void> read_into(json::Reader& reader, HashEntries& entries);

private:
    /// Where an entry read is kept, found by a hash of its key. Little, as there is one for each file.
    struct Slot {
        std::uint64_t key_hash = 0;
        std::uint64_t offset : 40 = 0;
        std::uint64_t key_length : 24 = 0;
    };
    static_assert(sizeof(Slot) == 16);
    struct Entry {
        std::string rest;
        Hashed hashed;
    };

    void add_read(std::string_view rest, const Hashed& hashed);
    void settle_read_slots();
    /// Marks each entry of a run that shares one hash whose key comes again later in the run. False when one of them
    /// cannot be read back.
    bool mark_superseded(std::size_t start, std::size_t end, std::vector<bool>& superseded) const;
    [[nodiscard]] Result<Entry> read_back(const Slot& slot) const;
    [[nodiscard]] std::optional<Hashed> find_read(std::string_view rest) const;

    std::string folder_key_;
    os::SpilledBytes records_;
    /// Some entries read could not be read back, so writing the entries would leave them out.
    bool lost_read_ = false;
    /// In the order of their hashes, each key once. Kept in pieces, as it grows without being moved.
    std::deque<Slot> read_slots_;
    std::map<std::string, Hashed, std::less<>> added_;
};

/// Reads a `KnownMap`, leaving out what can never match: an entry without the time's full resolution, a file outside
/// the folder, a hash that is not one. Of a key that comes twice, the last entry counts.
Result<void> read_into(json::Reader& reader, HashEntries& entries);
void write_json(json::Writer& writer, const HashEntries& entries);

}  // namespace tessolar::collab
