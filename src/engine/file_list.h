#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/reader.h"
#include "json/record.h"
#include "os/spilled_blocks.h"

namespace tessolar::json {
class Writer;
}

namespace tessolar::engine {

/// A file that the set uses.
struct FileEntry {
    std::string path;  ///< Relative to the project folder, with "/". Not to be trusted.
    std::string sha256;
    std::uint64_t size = 0;
    std::optional<std::string> kind;

    bool operator==(const FileEntry&) const = default;
};
constexpr auto describe(json::Tag<FileEntry>) {
    return json::record("FileEntry",                                   //
                        json::required("path", &FileEntry::path),      //
                        json::required("sha256", &FileEntry::sha256),  //
                        json::required("size", &FileEntry::size),      //
                        json::defaulted("kind", &FileEntry::kind).omitted_when_none());
}

/// The files of a manifest, in their order. A project may have tens of thousands, so they are kept packed into blocks
/// of a few dozen KiB, and every full block goes to a scratch file: whoever goes through the list holds one block of
/// it. A block stays in memory only when the scratch file cannot be written. Copies share the blocks written, which
/// never change.
class FileList {
public:
    class Cursor;

    FileList() = default;
    FileList(std::initializer_list<FileEntry> entries);

    void push_back(const FileEntry& entry);

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }

    /// Hands `each` every file in order, and stops at its first failure, or at one to read the list back.
    Result<void> for_each(const std::function<Result<void>(const FileEntry&)>& each) const;

    /// Keeps the files that `remove` answers false for; it is asked once for each file, in order.
    Result<void> erase_if(const std::function<bool(const FileEntry&)>& remove);

    /// Equal lists hold the same files in the same order. A list that cannot be read back equals none.
    bool operator==(const FileList& other) const;

private:
    os::SpilledBlocks blocks_;  ///< Every full block.
    std::string open_;          ///< Where the next files go.
    std::size_t size_ = 0;
};

/// Goes through a list one file at a time. The list must outlive it and stay as it is meanwhile.
class FileList::Cursor {
public:
    explicit Cursor(const FileList& list) : list_(list) {}
    // What is left to hand out may lie in the cursor's own copy of a block.
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    /// The next file, or none after the last.
    Result<std::optional<FileEntry>> next();

private:
    const FileList& list_;
    std::size_t next_block_ = 0;
    std::string block_;
    std::string_view rest_;
};

Result<void> read_into(json::Reader& reader, FileList& list);
void write_json(json::Writer& writer, const FileList& list);

}  // namespace tessolar::engine
