#pragma once

// The one rule for a file that holds a record, whoever owns the record:
//
//  - missing: there is nothing yet, and the owner says what that means;
//  - unreadable just now: a failure, since whatever replaced the file would drop what it holds;
//  - damaged: it holds no record, and a copy of it is set aside before anything replaces it.
//
// The record's parser comes from the caller, so that this floor knows no text format.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/file.h"

namespace tessolar::os {

/// The sentences for a file that the system would not let us read or write, or that holds no record.
[[nodiscard]] std::string unreadable(const Path& file, const Error& error);
[[nodiscard]] std::string unwritable(const Path& file, const Error& error);
[[nodiscard]] std::string damaged(const Path& file, std::string_view why);

/// What a record file was found to be, when it could be read.
template <class T>
struct Found {
    /// None when the file is missing or damaged.
    std::optional<T> record;
    /// Damaged: what the file holds, and why it is no record, as `damaged` says it.
    std::optional<std::string> damaged_text;
    std::string damage;

    [[nodiscard]] bool is_damaged() const { return damaged_text.has_value(); }
};

/// Reads the file and parses it with `parse`, a function from its text to `Result<T, std::string>`. Fails only when
/// the file is there and cannot be read.
template <class T, class Parse>
Result<Found<T>> find_record(const Path& file, Parse&& parse) {
    auto text = read_file(file);
    if (!text) {
        if (text.error().missing()) return Found<T>{};
        return fail(unreadable(file, text.error()));
    }
    auto record = std::forward<Parse>(parse)(std::string_view(*text));
    if (!record) return Found<T>{.damaged_text = *std::move(text), .damage = damaged(file, record.error())};
    return Found<T>{.record = *std::move(record)};
}

/// Where a damaged record file is set aside: "queue.json" as "queue.damaged-{id}.json", `id` telling several apart.
[[nodiscard]] Path damaged_copy(const Path& file, std::string_view id);

/// Keeps what a damaged record file holds beside it, under a name of its own, so that the file may be replaced.
Result<void> set_aside_damaged(const Path& file, std::string_view text);

/// Moves a damaged record file out of the way, under the name that `set_aside_damaged` would give its copy.
Result<void> move_aside_damaged(const Path& file);

/// For a record that is about to be replaced: a damaged one is set aside first, and reads as missing.
template <class T>
Result<std::optional<T>> record_to_replace(const Path& file, Result<Found<T>> found) {
    if (!found) return fail(found.error());
    if (found->is_damaged()) TRY(set_aside_damaged(file, *found->damaged_text));
    return std::move(found->record);
}

}  // namespace tessolar::os
