#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "collab/collab.h"
#include "collab/transfer/hash_cache.h"
#include "service/answers.h"

namespace tessolar::collab {

/// The local file stays, and the version's is not fetched.
struct Leave {};
/// The local file is copied below `folder`, under its own relative path, and then overwritten. A file that the version
/// has just as `base` had it is a change of the user's own, though, and stays.
struct KeepCopy {
    Path folder;
    std::span<const service::DownloadFile> base;
};
/// The local file is overwritten.
struct Replace {};

/// What happens to a local file that differs from the version's.
using ExistingFileRule = std::variant<Leave, KeepCopy, Replace>;

/// What a folder lacks of a version's files, found while the version's list goes by: all that a sync keeps of it.
class MissingFiles {
public:
    struct File {
        service::DownloadFile listed;
        Path target;
    };

    MissingFiles(Path folder, HashCache& cache) : folder_(std::move(folder)), cache_(cache) {}

    /// Looks at the next file of the list, which only fails for a path that leads out of the folder. A file that is
    /// listed twice counts once.
    Result<> look_at(const service::DownloadFile& file);

    /// Whether the file at that path of the list was found missing, its name compared as the folder compares names.
    [[nodiscard]] bool lacks(std::string_view path) const;
    [[nodiscard]] std::span<const File> files() const { return missing_; }
    [[nodiscard]] std::size_t listed() const { return listed_; }

private:
    Path folder_;
    HashCache& cache_;
    std::vector<File> missing_;
    std::unordered_set<std::string> keys_;
    std::size_t listed_ = 0;
};

/// Brings a folder to a version's file list, with download progress for the web application, and saves the cache.
/// A list with an unsafe path changes nothing.
Result<> sync_version_files(Collab& collab, std::string_view project_id, const Path& folder, HashCache& cache,
                            std::span<const service::DownloadFile> files, const ExistingFileRule& rule);

/// The same once the whole list was looked at.
Result<> sync_version_files(Collab& collab, std::string_view project_id, HashCache& cache, const MissingFiles& missing,
                            const ExistingFileRule& rule);

/// The same for a project folder with its own cache. Files that differ are kept as `keep` says; without it they stay.
Result<> sync_files_with_cache(Collab& collab, std::string_view project_id, const Path& folder,
                               std::span<const service::DownloadFile> files, const std::optional<KeepCopy>& keep);

}  // namespace tessolar::collab
