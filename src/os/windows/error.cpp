#include "os/error.h"

#include <array>

#include "base/unicode.h"
#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

Error::Kind kind_of(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_DIRECTORY: return Error::Kind::missing;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return Error::Kind::exists;
        default: return Error::Kind::other;
    }
}

/// `std::system_category` would answer in the ANSI code page.
std::string text_of(DWORD code) {
    constexpr DWORD on_one_line = FORMAT_MESSAGE_MAX_WIDTH_MASK;
    std::array<wchar_t, 1024> text{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | on_one_line,
                                        nullptr, code, 0, text.data(), static_cast<DWORD>(text.size()), nullptr);
    if (length == 0) return formatted("Windows error {}", code);
    return std::string(trim(from_wide({text.data(), length})));
}

}  // namespace

Error last_error() {
    return error_from_code(static_cast<int>(GetLastError()));
}

Error error_from_code(int code) {
    return {.kind = kind_of(static_cast<DWORD>(code)), .text = text_of(static_cast<DWORD>(code))};
}

}  // namespace tessolar::os
