/*
 * Keeps a list of files as packed bytes: a new entry is appended to the open block, which is
 * handed over to the spilled blocks once it is big enough. Reading goes through a cursor that
 * walks the spilled blocks in order, then the open one, and unpacks one entry at a time.
 * Iteration, filtering, comparison and JSON output all rest on that cursor, so they see the same
 * order and can meet the same failure to read a block.
 */
#include "engine/file_list.h"

#include <cstring>

#include "json/read.h"
#include "json/writer.h"

namespace tessolar::engine {
namespace {

/// A block is closed once it holds this much; a file longer than that has a block of its own.
constexpr std::size_t block_size = 64 * 1024;

// A file is packed as its path, its hash, its size and its kind, each text after its length, and the kind after a
// byte that says whether there is one. The scratch file is this process's own, so the byte order is the machine's.

template <class Number>
void put_number(std::string& bytes, Number number) {
    const auto at = bytes.size();
    bytes.resize(at + sizeof number);
    // The place in the string need not be aligned for the number, so its bytes are copied.
    std::memcpy(bytes.data() + at, &number, sizeof number);
}

void put_text(std::string& bytes, std::string_view text) {
    put_number(bytes, static_cast<std::uint64_t>(text.size()));
    bytes.append(text);
}

// With a path of 5 bytes, a hash of 64 and no kind, this adds 8+5, 8+64, 8 and 1, which is 94
// bytes.
void pack(std::string& bytes, const FileEntry& entry) {
    put_text(bytes, entry.path);
    put_text(bytes, entry.sha256);
    put_number(bytes, entry.size);
    put_number(bytes, static_cast<std::uint8_t>(entry.kind.has_value()));
    if (entry.kind) put_text(bytes, *entry.kind);
}

template <class Number>
Number take_number(std::string_view& bytes) {
    Number number{};
    bytes.copy(reinterpret_cast<char*>(&number), sizeof number);
    bytes.remove_prefix(sizeof number);
    return number;
}

std::string take_text(std::string_view& bytes) {
    const auto length = static_cast<std::size_t>(take_number<std::uint64_t>(bytes));
    std::string text(bytes.substr(0, length));
    bytes.remove_prefix(length);
    return text;
}

// Nothing in the bytes names a field, so the order and the widths here must match those in pack.
FileEntry unpack(std::string_view& bytes) {
    FileEntry entry;
    entry.path = take_text(bytes);
    entry.sha256 = take_text(bytes);
    entry.size = take_number<std::uint64_t>(bytes);
    if (take_number<std::uint8_t>(bytes) != 0) entry.kind = take_text(bytes);
    return entry;
}

}  // namespace

FileList::FileList(std::initializer_list<FileEntry> entries) {
    for (const auto& entry : entries) push_back(entry);
}

void FileList::push_back(const FileEntry& entry) {
    pack(open_, entry);
    ++size_;
    // Checked after a whole entry is in, so no entry is split between blocks, and a block may run
    // past the limit by part of its last one.
    if (open_.size() >= block_size) blocks_.add(open_);
}

Result<std::optional<FileEntry>> FileList::Cursor::next() {
    // With two full blocks, indexes 0 and 1 are read back, 2 stands for the open block and 3 means
    // the end. It is a loop because the open block may be empty.
    while (rest_.empty()) {
        if (next_block_ > list_.blocks_.size()) return std::nullopt;
        if (next_block_ == list_.blocks_.size()) {
            rest_ = list_.open_;
        } else {
            const auto block = list_.blocks_.at(next_block_, block_);
            if (!block) return fail("Tessolar could not read back the list of a set's files: {}", block.error());
            rest_ = *block;
        }
        ++next_block_;
    }
    return unpack(rest_);
}

Result<void> FileList::for_each(const std::function<Result<void>(const FileEntry&)>& each) const {
    Cursor cursor(*this);
    while (true) {
        TRY_ASSIGN(const auto entry, cursor.next());
        if (!entry) return {};
        TRY(each(*entry));
    }
}

Result<void> FileList::erase_if(const std::function<bool(const FileEntry&)>& remove) {
    // The kept files are gathered apart and replace the list only after the whole walk, so a
    // failure leaves it as it was.
    FileList kept;
    TRY(for_each([&](const FileEntry& entry) -> Result<void> {
        if (!remove(entry)) kept.push_back(entry);
        return {};
    }));
    *this = std::move(kept);
    return {};
}

bool FileList::operator==(const FileList& other) const {
    if (size_ != other.size_) return false;
    Cursor mine(*this);
    Cursor theirs(other);
    while (true) {
        const auto one = mine.next();
        const auto two = theirs.next();
        // When one list ends first, an empty optional meets an entry and they differ; past this
        // line both have ended or neither has.
        if (!one || !two || *one != *two) return false;
        if (!*one) return true;
    }
}

Result<void> read_into(json::Reader& reader, FileList& list) {
    // Earlier entries are dropped first; after a failure the list holds the elements read up to
    // then.
    list = {};
    TRY(reader.open_array("a sequence"));
    while (true) {
        TRY_ASSIGN(const bool has_element, reader.next_element());
        if (!has_element) return {};
        FileEntry entry;
        TRY(json::read_into(reader, entry));
        list.push_back(entry);
    }
}

void write_json(json::Writer& writer, const FileList& list) {
    writer.write_array([&](const auto& write_element) {
        const auto written = list.for_each([&](const FileEntry& entry) -> Result<void> {
            write_element(entry);
            return {};
        });
        if (!written) writer.fail_with(written.error());
    });
}

}  // namespace tessolar::engine
