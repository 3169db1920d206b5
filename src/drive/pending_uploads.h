#pragma once

// The files in rclone's cache that it has not uploaded yet. Until it has, the cache holds the user's only copy.
//
// rclone keeps a run's files under "vfs" and a note on each under "vfsMeta", both in a folder named after the run's
// storage. A note says "Dirty" until the file's upload has succeeded, and which parts of the file the cache holds: a
// file that was changed before all of it had been fetched holds only the changed parts.

#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"

namespace tessolar::drive {

/// The folders of one run's cache in an account's cache folder.
struct RunCache {
    Path files;
    Path notes;
};

/// Every run's cache in the account's folder, whatever it is named, the one written to last first.
[[nodiscard]] std::vector<RunCache> run_caches_in(const Path& account_dir);

/// The run's cache of that storage name in the account's folder; the folders need not exist.
[[nodiscard]] RunCache run_cache_named(const Path& account_dir, const Path& name);

/// Paths under the drive of the files that wait for their upload. A file counts as waiting unless its note says that
/// it has been uploaded, and so does a note that says it is waiting whose file is missing.
Result<std::vector<Path>, os::Error> pending_uploads(const RunCache& cache);

/// Moves the files that wait for their upload, each with its note, into another run's cache. One that is there already
/// stays when it was noted later. Can be repeated after it has failed halfway.
Result<void, os::Error> move_pending_uploads(const RunCache& from, const RunCache& to);

/// What copying the files that wait for their upload out of a cache came to, by their paths under the drive.
struct CopiedUploads {
    std::vector<Path> copied;
    /// Files of which the cache holds only the parts that were changed; the rest is on the service alone.
    std::vector<Path> incomplete;
};

/// Copies every whole file that waits for its upload into `folder`, at its path under the drive. One that is there
/// already stays when it was noted later.
Result<CopiedUploads, os::Error> copy_pending_uploads(const RunCache& from, const Path& folder);

}  // namespace tessolar::drive
