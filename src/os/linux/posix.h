#pragma once

// Small helpers for calling POSIX.

#include <cerrno>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

[[nodiscard]] inline int descriptor(const Handle& handle) {
    return static_cast<int>(handle.native());
}

/// Repeats a call for as long as a signal interrupts it.
auto uninterrupted(auto call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

/// The outcome of a call that answers -1 and sets `errno` when it fails.
inline Result<void, Error> checked(long result) {
    if (result == -1) return std::unexpected(last_error());
    return {};
}

/// Takes over the descriptor that such a call answered.
inline Result<Handle, Error> owned(int result) {
    if (result == -1) return std::unexpected(last_error());
    return Handle(result);
}

/// The system would cut a name at a zero character and so mean another file.
inline Result<void, Error> check_name(const Path& path) {
    if (path.native().contains('\0')) return std::unexpected(error_from_code(EINVAL));
    return {};
}

}  // namespace tessolar::os
