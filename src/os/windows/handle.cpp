#include "os/handle.h"

#include <algorithm>

#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

/// Network drives refuse much larger single calls.
DWORD one_call_of(std::size_t size) {
    return static_cast<DWORD>(std::min(size, std::size_t{16} << 20));
}

}  // namespace

Result<std::size_t, Error> Handle::read(std::span<char> buffer) const {
    while (true) {
        DWORD count = 0;
        const BOOL succeeded = ReadFile(raw(*this), buffer.data(), one_call_of(buffer.size()), &count, nullptr);
        if (succeeded == FALSE && GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
        TRY(checked(succeeded));
        // From a pipe, no bytes are an empty write at the other end, and not the end.
        if (count > 0 || buffer.empty() || GetFileType(raw(*this)) != FILE_TYPE_PIPE) return std::size_t{count};
    }
}

Result<void, Error> Handle::write(std::string_view bytes) const {
    while (!bytes.empty()) {
        DWORD count = 0;
        TRY(checked(WriteFile(raw(*this), bytes.data(), one_call_of(bytes.size()), &count, nullptr)));
        if (count == 0) return std::unexpected(error_from_code(ERROR_WRITE_FAULT));
        bytes.remove_prefix(count);
    }
    return {};
}

Result<void, Error> Handle::close() {
    if (native_ == none) return {};
    return checked(CloseHandle(reinterpret_cast<HANDLE>(std::exchange(native_, none))));
}

}  // namespace tessolar::os
