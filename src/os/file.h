#pragma once

// The contents of files. Names, folders and metadata are in os/file_system.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

/// Reads a file in pieces, unbuffered. It keeps nobody from writing, renaming or removing the file.
class FileReader {
public:
    /// Refuses a folder.
    static Result<FileReader, Error> open(const Path& path);

    /// Answers how many bytes it put into the buffer: 0 at the end of the file.
    Result<std::size_t, Error> read(std::span<char> buffer) { return handle_.read(buffer); }

    /// Goes on reading at this distance from the start.
    Result<void, Error> seek(std::uint64_t offset);

    [[nodiscard]] Result<std::uint64_t, Error> size() const;

private:
    friend class FileWriter;
    explicit FileReader(Handle handle) : handle_(std::move(handle)) {}
    Handle handle_;
};

/// Hands the next piece of a new content to the file that it goes into.
using PutPiece = std::function<void(std::string_view)>;
/// Puts a whole content, piece by piece.
using FillFile = std::function<Result<void>(const PutPiece& put)>;

/// Writes a file in pieces, unbuffered. The file counts as written only after `finish` or `close` has succeeded.
class FileWriter {
public:
    /// Creates the file or empties it. Its folder must exist.
    static Result<FileWriter, Error> create(const Path& path);

    /// Writes all of the bytes.
    Result<void, Error> write(std::string_view bytes) { return handle_.write(bytes); }

    /// Writes what `fill` puts; after a write fails, the rest goes nowhere. A failure of `fill` is the result, else
    /// that of the write, told as one of `target`.
    Result<void> write_pieces(const FillFile& fill, const Path& target);

    /// Gives the file the source's modification time and, on Linux, its permissions. Call it after the last write.
    Result<void, Error> take_metadata_of(const FileReader& source);

    /// Returns when what was written is on the disk.
    Result<void, Error> flush();

    Result<void, Error> close() { return handle_.close(); }

    /// Flushes and closes.
    Result<void, Error> finish();

private:
    explicit FileWriter(Handle handle) : handle_(std::move(handle)) {}
    Handle handle_;
};

/// The bytes of a whole file.
Result<std::string, Error> read_file(const Path& path);

/// Writes a file in place and does not flush it. Anything that must survive goes through os/atomic_write.h.
Result<void, Error> write_file(const Path& path, std::string_view bytes);

/// Returns when a file that somebody else wrote is on the disk.
Result<void, Error> flush_file(const Path& path);

/// Copies a file in place, over an existing one, and flushes the copy. The copy has the source's modification time,
/// as it has on Windows, and is never read-only. Refuses to copy a file onto itself.
Result<void, Error> copy_file(const Path& source, const Path& target);

}  // namespace tessolar::os
