#include "os/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include "os/linux/posix.h"

namespace tessolar::os {

Result<std::optional<ProcessLock>, Error> ProcessLock::try_take(const Path& file) {
    TRY(check_name(file));
    const auto opened = [&] { return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600); };
    TRY_ASSIGN(auto handle, owned(uninterrupted(opened)));
    // The lock belongs to this open file, which the children that this process starts do not inherit.
    const auto locked = [&] { return ::flock(descriptor(handle), LOCK_EX | LOCK_NB); };
    if (uninterrupted(locked) == 0) return ProcessLock(std::move(handle));
    if (errno == EWOULDBLOCK) return std::nullopt;
    return std::unexpected(last_error());
}

}  // namespace tessolar::os
