#pragma once

// The one rule for a file that holds a record, whoever owns the record:
//
//  - missing: there is nothing yet, and the owner says what that means;
//  - unreadable just now: a failure, since whatever replaced the file would drop what it holds;
//  - damaged: it holds no record, and a copy of it is set aside before anything replaces it.
//
// The record's parser comes from the caller, so that this floor knows no text format.

#include <functional>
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

/// Hands out a file's bytes a piece at a time: the next piece, valid until the next call, or an empty one at the end.
using NextPiece = std::function<Result<std::string_view>()>;

/// Runs `parse` over the file's bytes as they are read, in constant memory. Answers the failure that cut the reading
/// short or kept it from starting, such as a missing file; none when `parse` had all that it asked for.
std::optional<Error> parse_in_pieces(const Path& file, const std::function<void(const NextPiece&)>& parse);

/// Runs `parse`, a function from a `NextPiece` to `Result<T>`, over the file as it is read. The failure is the
/// system's when the file could not be read; otherwise the result is `parse`'s.
template <class T, class Parse>
Result<Result<T>, Error> parse_file(const Path& file, Parse&& parse) {
    std::optional<Result<T>> record;
    if (const auto error = parse_in_pieces(file, [&](const NextPiece& next) { record.emplace(parse(next)); })) {
        return std::unexpected(*error);
    }
    return *std::move(record);
}

/// As `find_record`, with `parse` reading the file as it goes, from a `NextPiece`, so that the text of a large record
/// is never held whole. Only a damaged file is read whole, to be set aside.
template <class T, class Parse>
Result<Found<T>> find_record_in_pieces(const Path& file, const Parse& parse) {
    auto parsed = parse_file<T>(file, parse);
    if (!parsed && parsed.error().missing()) return Found<T>{};
    if (!parsed) return fail(unreadable(file, parsed.error()));
    if (*parsed) return Found<T>{.record = **std::move(parsed)};

    // What is set aside and why must come from one reading, and the file may have been replaced meanwhile.
    return find_record<T>(file, [&](std::string_view text) {
        bool handed = false;
        return parse([&]() -> Result<std::string_view> { return std::exchange(handed, true) ? "" : text; });
    });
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
