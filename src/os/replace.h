#pragma once

// Replacing a file that another program may write at any moment, as Live writes a set whenever the user saves it.

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

/// Copies `replacement` in place of `target`, and leaves at `kept` exactly the bytes that it replaced, so that a write
/// by another program just before is kept rather than lost. The new file is staged under a temporary name of its own
/// beside the target, as an atomic write stages it. `kept` lies on the target's file system; whatever had its name is
/// overwritten. Answers false when there was no target, and then nothing is kept. A failure leaves the target as it
/// was.
///
/// Linux exchanges the two files in one step; on a file system that cannot, the target is copied to `kept` first,
/// which leaves a moment in which a write is lost. Windows keeps the target under `kept` as it replaces it, and puts
/// it back should it be left without a file at its name.
Result<bool, Error> replace_keeping(const Path& replacement, const Path& target, const Path& kept);

/// The same for a finished, flushed file on the target's file system, which is moved in rather than copied. A
/// failure leaves it where it is.
Result<bool, Error> move_in_keeping(const Path& staged, const Path& target, const Path& kept);

}  // namespace tessolar::os
