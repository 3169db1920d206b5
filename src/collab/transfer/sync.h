#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "collab/collab.h"
#include "collab/transfer/hash_cache.h"
#include "service/answers.h"

namespace tessolar::collab {

/// The local file stays, and the version's is not fetched.
struct Leave {};
/// The local file moves below `folder`, under its own relative path.
struct KeepCopy {
    Path folder;
};
/// The local file is overwritten.
struct Replace {};

/// What happens to a local file that differs from the version's.
using ExistingFileRule = std::variant<Leave, KeepCopy, Replace>;

/// Brings a folder to a version's file list, with download progress for the web application, and saves the cache.
/// A list with an unsafe path changes nothing.
Result<> sync_version_files(Collab& collab, std::string_view project_id, const Path& folder, HashCache& cache,
                            std::span<const service::DownloadFile> files, const ExistingFileRule& rule);

/// The same for a project folder with its own cache. Files that differ move to `keep_folder`; without one they stay.
Result<> sync_files_with_cache(Collab& collab, std::string_view project_id, const Path& folder,
                               std::span<const service::DownloadFile> files, const std::optional<Path>& keep_folder);

}  // namespace tessolar::collab
