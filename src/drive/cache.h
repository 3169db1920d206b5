#pragma once

// The folders in which rclone keeps the drive's files, among them those that are not uploaded yet.
// Nothing is ever deleted but a real folder strictly inside the cache root.

#include <cstddef>
#include <string_view>

#include "base/path.h"
#include "base/result.h"
#include "base/threads.h"
#include "os/error.h"
#include "os/places.h"

namespace tessolar::drive {

[[nodiscard]] Path vfs_cache_root(const os::Places& places);

/// One folder for each e-mail address, however it is written. rclone creates it.
[[nodiscard]] Path account_cache_dir(const Path& root, std::string_view email);

/// Whether an earlier run has left anything to `carry_cache_over`.
[[nodiscard]] bool has_earlier_cache(const Path& account_dir);

/// rclone files its cache under a name that it derives from its settings, and the obscured password among them differs
/// at every run. This gives the coming run, under `remote_name`, the newest earlier run's cache and every file that the
/// others left waiting for its upload, and throws the rest away in the background; without it, such a file would never
/// be uploaded. Can be repeated after it has failed halfway.
Result<void, os::Error> carry_cache_over(Threads& threads, const Path& account_dir, std::string_view remote_name);

struct RescuedUploads {
    std::size_t copied = 0;
    /// Files of which only the changed parts are on this computer, and the rest on the service.
    std::size_t left = 0;
};

/// Copies every whole file of the account's cache that waits for its upload into `folder`, at its path under the
/// drive, and flushes them. Stop the drive first.
Result<RescuedUploads, os::Error> rescue_pending_uploads(const Path& account_dir, const Path& folder);

/// Throws the account's cache away: moves it aside now, and deletes it in the background. Stop the drive first, and
/// rescue what waits for its upload.
/// A stop of the threads leaves what is not deleted yet to `sweep_trash_dirs`.
void purge_account_cache(Threads& threads, const Path& root, std::string_view email);

/// Deletes what was moved aside and is still there. Once the calling thread is to stop, it leaves the rest.
void sweep_trash_dirs(const Path& root);

}  // namespace tessolar::drive
