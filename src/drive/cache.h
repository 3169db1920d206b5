#pragma once

// The folders in which rclone keeps the drive's files, among them those that are not uploaded yet.
// Nothing is ever deleted but a real folder strictly inside the cache root.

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
/// at every run. This gives the last run's cache the coming run's name; without it, a file that was still waiting for
/// its upload would never be seen again. Can be repeated after it has failed halfway.
Result<void, os::Error> carry_cache_over(const Path& account_dir, std::string_view remote_name);

/// Throws the account's cache away: moves it aside now, and deletes it in the background. Stop the drive first.
/// A stop of the threads leaves what is not deleted yet to `sweep_trash_dirs`.
void purge_account_cache(Threads& threads, const Path& root, std::string_view email);

/// Deletes what was moved aside and is still there. Once the calling thread is to stop, it leaves the rest.
void sweep_trash_dirs(const Path& root);

}  // namespace tessolar::drive
