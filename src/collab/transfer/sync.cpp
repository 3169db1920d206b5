#include "collab/transfer/sync.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/threads.h"
#include "collab/events.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/download.h"
#include "os/atomic_write.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

bool is_listed_in(std::span<const service::DownloadFile> files, const service::DownloadFile& file) {
    return std::ranges::any_of(
        files, [&](const auto& listed) { return listed.path == file.path && listed.sha256 == file.sha256; });
}

/// What happens to the file in a download's way.
struct Way {
    bool is_free = true;       ///< False when the file stays.
    std::optional<Path> kept;  ///< Where the file is kept once the download replaces it.
};

/// Deals with whatever is in a download's way. A kept file is copied aside at once, so that it is listed and found
/// even if the download never comes, and the download keeps it again, exactly as it replaces it.
Result<Way> make_way(const MissingFiles::File& wanted, const ExistingFileRule& rule) {
    if (const auto found = os::link_info(wanted.target); !found) {
        if (found.error().missing()) return Way{};
        // What cannot be looked at may well exist, and must not be overwritten unseen.
        return fail(unreadable(wanted.target, found.error()));
    }

    if (const auto* keep = std::get_if<KeepCopy>(&rule)) {
        if (is_listed_in(keep->base, wanted.listed)) return Way{.is_free = false};
        auto kept = join_rel(keep->folder, wanted.listed.path);
        TRY(os::copy_file_keep(wanted.target, kept));
        return Way{.kept = std::move(kept)};
    }
    return Way{.is_free = !std::holds_alternative<Leave>(rule)};
}

/// Makes way for each of the files, a few at once, as keeping one copies it whole and flushes it. The first failure
/// stops the others from taking more, and is the result.
Result<std::vector<Way>> make_ways(std::span<const MissingFiles::File> files, const ExistingFileRule& rule) {
    // Each worker writes only the ways of the files that it took.
    std::vector<Way> ways(files.size());
    TRY(run_each_parallel(download_workers, files.size(), [&](std::size_t index) -> Result<> {
        TRY_ASSIGN(ways[index], make_way(files[index], rule));
        return {};
    }));
    return ways;
}

}  // namespace

Result<> MissingFiles::look_at(const service::DownloadFile& file) {
    ++listed_;
    TRY_ASSIGN(auto target, safe_join(folder_, file.path));
    if (cached_file_hash(cache_, target, file.sha256, file.size)) return {};
    if (keys_.insert(path_key(target)).second) missing_.push_back({.listed = file, .target = std::move(target)});
    return {};
}

bool MissingFiles::lacks(std::string_view path) const {
    const auto target = safe_join(folder_, path);
    return target && keys_.contains(path_key(*target));
}

Result<> sync_version_files(Collab& collab, std::string_view project_id, const Path& folder, HashCache& cache,
                            std::span<const service::DownloadFile> files, const ExistingFileRule& rule) {
    MissingFiles missing(folder, cache);
    for (const auto& file : files) TRY(missing.look_at(file));
    return sync_version_files(collab, project_id, cache, missing, rule);
}

Result<> sync_version_files(Collab& collab, std::string_view project_id, HashCache& cache, const MissingFiles& missing,
                            const ExistingFileRule& rule) {
    const auto files = missing.files();
    TRY_ASSIGN(auto ways, make_ways(files, rule));
    std::vector<DownloadItem> items;
    std::uint64_t bytes_total = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (!ways[index].is_free) continue;
        const auto& file = files[index].listed;
        items.push_back({.url = file.url,
                         .sha256 = file.sha256,
                         .target = files[index].target,
                         .size = file.size,
                         .kept = std::move(ways[index].kept)});
        bytes_total += file.size;
    }

    const auto listed = missing.listed();
    const auto show = [&](DownloadProgress progress) {
        progress.files_done += listed - items.size();
        progress.files_total = listed;
        emit_download_progress(collab, project_id, progress);
    };
    if (listed > 0) show({.bytes_total = bytes_total});
    const auto downloaded = download_parallel(collab, items, download_workers, show);
    // Each download was checked against its hash on the way in.
    if (downloaded) {
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (const auto& mark = (*downloaded)[index])
                remember_file_hash(cache, items[index].target, *mark, items[index].sha256);
        }
    }
    save_hash_cache(cache);
    if (!downloaded) return fail(downloaded.error());
    return {};
}

Result<> sync_files_with_cache(Collab& collab, std::string_view project_id, const Path& folder,
                               std::span<const service::DownloadFile> files, const std::optional<KeepCopy>& keep) {
    auto cache = read_hash_cache(folder, layout::hash_cache_file(folder));
    const auto rule = keep ? ExistingFileRule(*keep) : Leave{};
    return sync_version_files(collab, project_id, folder, cache, files, rule);
}

}  // namespace tessolar::collab
