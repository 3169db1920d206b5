/*
 * Words the failures of record files, feeds such a file to a parser in pieces, and gets a damaged
 * one out of the way. Setting aside writes text that the caller has already read, while moving
 * aside renames the file itself. Both draw a fresh random id for the new name, so that several
 * damaged copies can lie side by side.
 */
#include "os/record_file.h"

#include <memory>

#include "base/random.h"
#include "os/atomic_write.h"
#include "os/file_system.h"

namespace tessolar::os {

std::string unreadable(const Path& file, const Error& error) {
    return formatted("Could not read {}: {}", file, error.text);
}

std::string unwritable(const Path& file, const Error& error) {
    return formatted("Could not write {}: {}", file, error.text);
}

std::string damaged(const Path& file, std::string_view why) {
    return formatted("{} is damaged: {}", file, why);
}

std::optional<Error> parse_in_pieces(const Path& file, const std::function<void(const NextPiece&)>& parse) {
    constexpr std::size_t piece_size = std::size_t{64} * 1024;
    auto reader = FileReader::open(file);
    if (!reader) return reader.error();

    const auto buffer = std::make_unique_for_overwrite<char[]>(piece_size);
    std::optional<Error> failure;
    parse([&]() -> Result<std::string_view> {
        const auto length = reader->read({buffer.get(), piece_size});
        if (!length) {
            // Kept outside the callback as well, because `parse` returns nothing here and may drop
            // the error it is handed; the caller still learns that reading was cut short.
            failure = length.error();
            return fail(length.error().text);
        }
        return std::string_view(buffer.get(), *length);
    });
    return failure;
}

Path damaged_copy(const Path& file, std::string_view id) {
    auto copy = file;
    return copy.replace_filename(
        to_path(formatted("{}.damaged-{}{}", to_text(file.stem()), id, to_text(file.extension()))));
}

Result<void> set_aside_damaged(const Path& file, std::string_view text) {
    return write_json_atomic(damaged_copy(file, random_id()), text);
}

Result<void> move_aside_damaged(const Path& file) {
    const auto moved = rename_path(file, damaged_copy(file, random_id()));
    if (!moved) return fail("Could not move {} aside: {}", file, moved.error().text);
    return {};
}

}  // namespace tessolar::os
