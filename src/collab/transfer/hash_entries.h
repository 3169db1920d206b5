#pragma once

#include <array>
#include <cstdint>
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
#include "os/sorted_records.h"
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
/// project has many, and are found by a hash of their key, kept sorted in scratch files too, so that what they take in
/// memory does not grow with the project. Those that came since are kept in memory, and stand in for any read under
/// the same key.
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
    /// Reads back every entry kept, so it is for looking at a cache rather than for using one.
    [[nodiscard]] std::size_t size() const;

    /// Hands `each` every entry once, in no order that means anything. Fails when a kept entry cannot be read back.
    Result<void> for_each(const std::function<void(std::string_view rest, const Hashed& hashed)>& each) const;

    friend Result<void> read_into(json::Reader& reader, HashEntries& entries);

private:
    struct Entry {
        std::string rest;
        Hashed hashed;
    };

    void add_read(std::string_view rest, const Hashed& hashed);
    void settle_read_slots();
    [[nodiscard]] Result<Entry> read_back(std::uint64_t offset, std::uint64_t key_length) const;
    [[nodiscard]] std::optional<Hashed> find_read(std::string_view rest) const;

    std::string folder_key_;
    os::SpilledBytes records_;
    /// Some entries read could not be read back, so writing the entries would leave them out.
    bool lost_read_ = false;
    /// The slots of the entries read, in the order of their hashes and then of where they were kept: of a key that
    /// came twice, the last slot counts.
    os::SortedRecords read_slots_;
    std::map<std::string, Hashed, std::less<>> added_;
};

/// Reads a `KnownMap`, leaving out what can never match: an entry without the time's full resolution, a file outside
/// the folder, a hash that is not one. Of a key that comes twice, the last entry counts.
Result<void> read_into(json::Reader& reader, HashEntries& entries);
void write_json(json::Writer& writer, const HashEntries& entries);

}  // namespace tessolar::collab
