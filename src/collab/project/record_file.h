#pragma once

#include <optional>
#include <string>
#include <string_view>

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

/// `text` is what `file` holds.
template <class T>
Result<T> parse_record(const Path& file, std::string_view text) {
    auto record = json::from_text<T>(text);
    if (!record) return fail(os::damaged(file, record.error()));
    return record;
}

/// The file as the one rule for record files finds it (`os::find_record`).
template <class T>
Result<os::Found<T>> find_record(const Path& file) {
    return os::find_record<T>(file, [](std::string_view text) { return json::from_text<T>(text); });
}

template <class T>
Result<T> read_record(const Path& file) {
    TRY_ASSIGN(const auto text, read_text(file));
    return parse_record<T>(file, text);
}

/// For a file that may be done without: one that is missing, unreadable or damaged reads as an empty `T`.
template <class T>
[[nodiscard]] T read_record_or_empty(const Path& file) {
    return read_record<T>(file).value_or(T{});
}

/// For a record that is read to be changed and written back: a missing file reads as an empty `T`, one that cannot
/// be read just now is a failure, and a damaged one is set aside and reads as an empty `T`.
template <class T>
Result<T> record_to_change(const Path& file) {
    TRY_ASSIGN(auto record, os::record_to_replace(file, find_record<T>(file)));
    return std::move(record).value_or(T{});
}

/// Leaves the old file or the whole new one, whatever happens. Creates missing folders.
template <class T>
Result<> write_record(const Path& file, const T& record) {
    TRY_ASSIGN(const auto text, json::file_text(record));
    return os::write_json_atomic(file, text);
}

}  // namespace tessolar::collab
