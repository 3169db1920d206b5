#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/transfer/upload.h"
#include "transfer/workspace.h"

namespace tessolar::bench {

/// A project's files, its set among them, and their bytes in all.
struct ProjectSize {
    std::size_t files;
    std::uint64_t bytes;
};

inline constexpr ProjectSize large_project{.files = 1'000, .bytes = 1024 * mib};
/// As many bytes in ten times as many files.
inline constexpr ProjectSize many_files_project{.files = 10'000, .bytes = 1024 * mib};

/// What one evening's work changes: this many samples, of these bytes in all, and the set.
inline constexpr std::size_t changed_files = 20;
inline constexpr std::uint64_t changed_bytes = 50 * mib;

inline constexpr std::string_view set_name = "Song.als";

/// The samples that a change gives new bytes, relative to the set's folder. They come first in the set.
[[nodiscard]] std::vector<std::string> changing_samples();

/// Makes a set in the engine's text format beside its samples in `folder`, with `size` files in all, and answers the
/// set's file. The samples that change are of `changed_bytes` together; the others share what is left.
Result<Path> make_set_with_samples(const Path& folder, ProjectSize size);

/// Gives each changing sample beside the set new bytes of its size, and answers them as they are now.
Result<std::vector<collab::UploadFile>> change_samples(const Path& set);

/// Saves the set with one more track.
Result<> add_track(const Path& set, std::string_view name);

}  // namespace tessolar::bench
