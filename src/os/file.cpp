#include "os/file.h"

#include <memory>

#include "os/file_system.h"

namespace tessolar::os {
namespace {

/// Enough that a copy is not slowed by its calls, and little enough that a few copies at once leave no lasting mark
/// on the memory of the process.
constexpr std::size_t copy_buffer_size = std::size_t{64} * 1024;

Result<void, Error> copy_contents(FileReader& reader, FileWriter& writer) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(copy_buffer_size);
    while (true) {
        TRY_ASSIGN(const auto count, reader.read({buffer.get(), copy_buffer_size}));
        if (count == 0) return {};
        TRY(writer.write({buffer.get(), count}));
    }
}

}  // namespace

Result<void> FileWriter::write_pieces(const FillFile& fill, const Path& target) {
    Result<void, Error> written;
    TRY(fill([&](std::string_view piece) {
        if (written) written = write(piece);
    }));
    if (!written) return fail("Could not write {}: {}", target, written.error().text);
    return {};
}

Result<void, Error> FileWriter::finish() {
    TRY(flush());
    return close();
}

Result<std::string, Error> read_file(const Path& path) {
    TRY_ASSIGN(auto reader, FileReader::open(path));
    TRY_ASSIGN(const auto size, reader.size());

    // The size is only a hint, since the file may be growing. The spare byte lets the last read see the end.
    std::string bytes(size + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        TRY_ASSIGN(const auto count, reader.read(std::span(bytes).subspan(filled)));
        if (count == 0) break;
        filled += count;
        if (filled == bytes.size()) bytes.resize(2 * filled);
    }
    bytes.resize(filled);
    return bytes;
}

Result<void, Error> write_file(const Path& path, std::string_view bytes) {
    TRY_ASSIGN(auto writer, FileWriter::create(path));
    TRY(writer.write(bytes));
    return writer.close();
}

Result<void, Error> copy_file(const Path& source, const Path& target) {
    TRY_ASSIGN(auto reader, FileReader::open(source));
    if (is_same_file(source, target)) return std::unexpected(Error{.text = "A file cannot be copied onto itself"});

    TRY_ASSIGN(auto writer, FileWriter::create(target));
    TRY(copy_contents(reader, writer));
    TRY(writer.take_metadata_of(reader));
    return writer.finish();
}

}  // namespace tessolar::os
