#pragma once

// Small helpers for calling Win32.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

[[nodiscard]] inline HANDLE raw(const Handle& handle) {
    return reinterpret_cast<HANDLE>(handle.native());
}

[[nodiscard]] inline Handle adopt(HANDLE handle) {
    return Handle(reinterpret_cast<std::intptr_t>(handle));
}

/// The outcome of a call that answers FALSE and sets the last error when it fails.
Result<void, Error> checked(BOOL succeeded);

/// Takes over the handle that a call answered; null and INVALID_HANDLE_VALUE are its failure.
Result<Handle, Error> owned(HANDLE handle);

[[nodiscard]] std::wstring to_wide(std::string_view text);

/// Anything that is not Unicode becomes U+FFFD.
[[nodiscard]] std::string from_wide(std::wstring_view text);

/// The name to give Win32 for a path of any length.
Result<std::wstring, Error> system_name(const Path& path);

/// `CreateFileW`, sharing everything, so that no handle of ours keeps a file from being replaced or removed.
Result<Handle, Error> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags);

/// The security identifier of the user whom the process runs as, as text.
Result<std::wstring, Error> user_of_process(HANDLE process);

/// The file name of the process's program, such as "Ableton Live 12 Suite.exe".
std::optional<std::string> program_of_process(HANDLE process);

/// The text from a call that takes a buffer and its size and answers the length of what it wrote, or no less than
/// that size when the buffer is too small, or 0 when it fails.
Result<std::wstring, Error> text_from(auto call) {
    for (std::wstring text(MAX_PATH, L'\0');; text.resize(2 * text.size())) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0 && GetLastError() != ERROR_SUCCESS) return std::unexpected(last_error());
        if (length < text.size()) return text.substr(0, length);
    }
}

}  // namespace tessolar::os
