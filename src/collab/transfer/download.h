#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/events.h"
#include "http/request.h"
#include "os/file_mark.h"

/// A download replaces its target only once it is whole, has the expected hash and is on the disk. Each gets up to
/// three attempts, and missing folders above the target are created.
namespace tessolar::collab {

inline constexpr std::size_t download_workers = 6;

struct DownloadItem {
    std::string url;
    std::string sha256;
    Path target;
    /// Used for progress only.
    std::uint64_t size = 0;
    /// Where the file that the download replaces is kept, exactly as it was replaced; none when it is not kept.
    std::optional<Path> kept;
    /// How much of it moves at a time.
    std::size_t piece_size = http::default_piece_size;
};

/// The mark that each item's file bore as it was put in place, by the items' order; none where it could not be taken.
/// Whoever writes the file after that leaves another mark.
using PlacedMarks = std::vector<std::optional<os::FileMark>>;

/// Fetches a set.
Result<> download_files(Collab& collab, std::string_view url, const Path& target, std::string_view sha256);

/// Fetches up to `workers` files at once. After a failure no further file is begun, and the first failure is the
/// result. `on_progress` may be empty; it runs on the calling thread.
Result<PlacedMarks> download_parallel(Collab& collab, std::span<const DownloadItem> items, std::size_t workers,
                                      const std::function<void(const DownloadProgress&)>& on_progress = {});

}  // namespace tessolar::collab
