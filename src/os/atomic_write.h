#pragma once

// Writes that leave the old or the whole new content, whenever they fail or the power goes. They create missing
// folders, go through a temporary file of their own beside the target (`temporary_beside`), and fail with a user text.
// Of two writes of one target at the same time, the one that commits last wins. If only the last flush fails, the new
// content is in place all the same.

#include <string_view>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/file.h"

namespace tessolar::os {

/// Replaces the target with these bytes, which need not be JSON.
Result<void> write_json_atomic(const Path& target, std::string_view bytes);

/// Replaces the target with what `fill` puts, so that a large content is never held whole. A failure of `fill` is the
/// result, and leaves the old file.
Result<void> write_atomic_in_pieces(const Path& target, const FillFile& fill);

/// Replaces the target with a copy of the source.
Result<void> write_file_atomic(const Path& source, const Path& target);

/// Copies the source to the target and leaves it where it is, so that whatever fails next still finds it there.
Result<void> copy_file_keep(const Path& source, const Path& target);

/// `create_folders`, flushed to the disk, with the user text "Could not create {}: {}".
Result<void> ensure_folder(const Path& folder);

/// `ensure_folder` for the folder that a file is to lie in.
Result<void> ensure_parent_folder(const Path& file);

/// The last step of an atomic write: renames a finished, flushed file to the target and flushes the target's folder.
Result<void, Error> commit_file(const Path& finished, const Path& target);

}  // namespace tessolar::os
