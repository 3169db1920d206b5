#pragma once

#include <optional>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

/// A lock on a file that one process at a time holds, until it lets go or ends, however it ends. The lock lives in
/// the system's open file, not in the file's content, so nothing is written and nothing needs to reach the disk; the
/// file itself stays, empty, for the next holder.
class ProcessLock {
public:
    /// Takes the lock, creating the file if need be. None while another process holds it.
    static Result<std::optional<ProcessLock>, Error> try_take(const Path& file);

private:
    explicit ProcessLock(Handle handle) : handle_(std::move(handle)) {}
    Handle handle_;
};

}  // namespace tessolar::os
