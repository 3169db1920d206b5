#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/records.h"

/// Copies of a project's set, kept before it is replaced. A copy's id is a stamp. Whoever writes or removes one holds
/// the project's lock.
namespace tessolar::collab {

/// Why a copy was kept, as its note says it.
namespace kept_for {
inline constexpr std::string_view merge = "merge";
inline constexpr std::string_view refresh = "refresh";
inline constexpr std::string_view go_back = "go_back";
inline constexpr std::string_view version = "version";
/// A save that could not become a draft.
inline constexpr std::string_view save = "save";
}  // namespace kept_for

/// Keeps the set, with a note, under a new stamp and answers it. None when there is no set to keep.
Result<std::optional<std::string>> keep_copy(Collab& collab, const Path& folder, const Path& set, std::string_view why);

/// Keeps the set, with a note, under a stamp that the caller also gives to other files.
Result<> keep_copy_as(const Path& folder, std::string_view id, const Path& set, std::string_view why);

/// Puts `replacement` in place of the set and keeps exactly the set that it replaced as the copy `id`, with a note: a
/// save by Live just before is in that copy rather than lost. False when there was no set to keep.
Result<bool> replace_set_keeping(const Path& folder, std::string_view id, const Path& set, const Path& replacement,
                                 std::string_view why);

/// Where the set of the copy `id` lies.
[[nodiscard]] Path kept_set_file(const Path& folder, std::string_view id);

/// A copy without its note is still listed and opens, so a failure is not reported.
void write_kept_note(const Path& folder, std::string_view id, std::string_view why, std::string_view set_name);

/// Withdraws a copy that turned out to be needless.
void remove_kept_copy(const Path& folder, std::string_view id);

/// Newest first. A copy whose note is missing or damaged is listed under `default_set_name`.
[[nodiscard]] std::vector<KeptEntry> list_kept_copies(const Path& folder, std::string_view default_set_name);

/// Gives the copies kept in one folder to another, under their stamps.
Result<> carry_kept_copies(const Path& from, const Path& to);

/// Copies a kept set into the project folder under a free name, and answers its path.
Result<Path> open_kept_copy(const Path& folder, std::string_view id, std::string_view set_name);

}  // namespace tessolar::collab
