#include "os/process_lock.h"

#include "os/windows/win32.h"

namespace tessolar::os {

Result<std::optional<ProcessLock>, Error> ProcessLock::try_take(const Path& file) {
    TRY_ASSIGN(const auto name, system_name(file));
    // Shared with nobody: another process cannot open the file until this handle is closed.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) return std::nullopt;
    TRY_ASSIGN(auto owner, owned(handle));
    return ProcessLock(std::move(owner));
}

}  // namespace tessolar::os
