#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/read.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/error.h"

/// Files that hold one record, a list or map of records, or a plain `json::Value`.
namespace tessolar::collab {

/// The sentences for a file that the system would not let us read or write.
[[nodiscard]] std::string unreadable(const Path& file, const os::Error& error);
[[nodiscard]] std::string unwritable(const Path& file, const os::Error& error);

Result<std::string> read_text(const Path& file);

/// None when there is no such file. Any other failure to read it is one.
Result<std::optional<std::string>> read_text_if_present(const Path& file);

/// `text` is what `file` holds.
template <class T>
Result<T> parse_record(const Path& file, std::string_view text) {
    auto record = json::from_text<T>(text);
    if (!record) return fail("{} is damaged: {}", file, record.error());
    return record;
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

/// Leaves the old file or the whole new one, whatever happens. Creates missing folders.
template <class T>
Result<> write_record(const Path& file, const T& record) {
    TRY_ASSIGN(const auto text, json::file_text(record));
    return os::write_json_atomic(file, text);
}

}  // namespace tessolar::collab
