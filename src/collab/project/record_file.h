#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/result.h"
#include "json/read.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/error.h"
#include "os/record_file.h"

/// Files that hold one record, a list or map of records, or a plain `json::Value`.
namespace tessolar::collab {

using os::unreadable;
using os::unwritable;

Result<std::string> read_text(const Path& file);

/// Reads the record while the file goes by, so that a large one's text is never held whole. The failure is the
/// system's when the file could not be read, and the inner one says why it holds no such record.
template <class T>
Result<Result<T>, os::Error> parse_record_file(const Path& file) {
    auto parsed = os::parse_file<T>(file, [](const os::NextPiece& next) { return json::from_pieces<T>(next); });
    if (parsed && !*parsed) *parsed = fail(os::damaged(file, parsed->error()));
    return parsed;
}

/// Leaves the old file or the whole new one, whatever happens. Creates missing folders.
template <class T>
Result<> write_record(const Path& file, const T& record) {
    return os::write_atomic_in_pieces(file,
                                      [&](const os::PutPiece& put) { return json::write_file_text(record, put); });
}

/// The file as the one rule for record files finds it (`os::find_record`).
template <class T>
Result<os::Found<T>> find_record(const Path& file) {
    return os::find_record_in_pieces<T>(file, [](const os::NextPiece& next) { return json::from_pieces<T>(next); });
}

/// For a record that the flow can do without: missing and damaged read as an empty `T`, and one that cannot be read
/// just now is a failure. Nothing is set aside, as nothing replaces it here.
template <class T>
Result<T> find_record_or_empty(const Path& file) {
    TRY_ASSIGN(auto found, find_record<T>(file));
    return std::move(found.record).value_or(T{});
}

/// For a record that must be there: missing, unreadable and damaged are all failures, and nothing replaces it.
template <class T>
Result<T> read_record(const Path& file) {
    auto parsed = parse_record_file<T>(file);
    if (!parsed) return fail(unreadable(file, parsed.error()));
    return *std::move(parsed);
}

/// For a hint that may be done without, such as a cache or a note about one save: missing, damaged and unreadable
/// all read as none, so each caller says why losing it is harmless. Written only through `write_hint`.
template <class T>
[[nodiscard]] std::optional<T> read_hint(const Path& file) {
    auto found = find_record<T>(file);
    if (!found) return std::nullopt;
    return std::move(found->record);
}

/// Replaces a hint, setting a damaged one aside first and leaving one that cannot be read just now as it is, as the
/// one rule wants. A failure costs only the hint, so it is not reported.
template <class T>
void write_hint(const Path& file, const T& record) {
    if (!os::record_to_replace(file, find_record<T>(file))) return;
    std::ignore = write_record(file, record);
}

/// For a record that is read to be changed and written back: a missing file reads as an empty `T`, one that cannot
/// be read just now is a failure, and a damaged one is set aside and reads as an empty `T`.
template <class T>
Result<T> record_to_change(const Path& file) {
    TRY_ASSIGN(auto record, os::record_to_replace(file, find_record<T>(file)));
    return std::move(record).value_or(T{});
}

}  // namespace tessolar::collab
