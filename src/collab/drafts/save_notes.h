#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/path.h"
#include "json/value.h"
#include "os/file_mark.h"

/// Notes about one particular save of a set, which hold only while the file keeps its size and time. They are hints:
/// without one, the set is only fingerprinted again, and Live's ids of its objects go unnamed in a draft.
namespace tessolar::collab {

/// Tells one save of a file from another.
using SaveMark = os::FileMark;

void write_last_pack(const Path& folder, const Path& set, SaveMark packed, const std::string& fp);

/// The set's fingerprint from when it was last packed, provided that the file has not changed since.
[[nodiscard]] std::optional<std::string> read_last_pack(const Path& folder, const Path& set);

void write_live_ids(const Path& folder, SaveMark save, const json::Value& uids);

/// The identifiers of Live's objects that were reported with this very save.
[[nodiscard]] std::optional<json::Value> read_live_ids(const Path& folder, SaveMark save);

}  // namespace tessolar::collab
