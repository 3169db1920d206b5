#pragma once

#include <cstdint>
#include <optional>

#include "base/path.h"
#include "os/file_system.h"

/// The one answer to "is this file still as it was": its size and its time at the file system's full resolution.
namespace tessolar::os {

/// Tells one write of a file from the next.
struct FileMark {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;

    bool operator==(const FileMark&) const = default;
};

/// None when the file cannot be looked at, or dates from before 1970.
[[nodiscard]] std::optional<FileMark> file_mark(const Path& file);

/// The mark of what was looked at, for a caller that needs the rest of `info` too. None before 1970.
[[nodiscard]] std::optional<FileMark> file_mark(const FileInfo& info);

/// Whether the file still bears the mark. One that cannot be looked at just now may hold anything, so it has changed.
[[nodiscard]] bool still_as_marked(const Path& file, const std::optional<FileMark>& mark);

}  // namespace tessolar::os
