#include <charconv>
#include <csignal>
#include <mutex>
#include <tuple>

#include "os/crash_record.h"
#include "os/windows/win32.h"

namespace tessolar::os {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER runtime_filter = nullptr;

/// The structured exceptions with which the two compilers carry a `throw`.
bool is_throw(const EXCEPTION_POINTERS& exception) {
    constexpr DWORD msvc_throw = 0xE06D7363;
    constexpr DWORD gcc_throw = 0x20474343;
    const DWORD code = exception.ExceptionRecord->ExceptionCode;
    return code == msvc_throw || code == gcc_throw;
}

/// By the time an exception is caught its stack is gone, so it is noted here.
LONG WINAPI on_any_exception(EXCEPTION_POINTERS* exception) {
    if (is_throw(*exception)) note_throw();
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    // The runtime turns this into `std::terminate`, whose handler can tell what was thrown.
    if (is_throw(*exception) && runtime_filter != nullptr) return runtime_filter(exception);

    constexpr std::string_view start = "EXCEPTION_0x";
    std::array<char, 24> cause{};
    char* const digits = cause.data() + start.copy(cause.data(), start.size());
    char* const end = std::to_chars(digits, &cause.back(), exception->ExceptionRecord->ExceptionCode, 16).ptr;
    write_crash_record({cause.data(), end});
    return EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int /*signal*/) {
    write_crash_record("SIGABRT");
}

}  // namespace

void install_crash_handlers() {
    const auto earlier = SetUnhandledExceptionFilter(on_unhandled_exception);
    std::ignore = std::signal(SIGABRT, on_abort);

    static std::once_flag first_time;
    std::call_once(first_time, [earlier] {
        runtime_filter = earlier;
        AddVectoredExceptionHandler(0, on_any_exception);
        // Room for the filter when this thread overflows its stack.
        ULONG spare = 64 * 1024;
        SetThreadStackGuarantee(&spare);
    });
}

RawStack capture_stack() {
    RawStack stack;
    stack.size = CaptureStackBackTrace(0, static_cast<DWORD>(stack.frames.size()), stack.frames.data(), nullptr);
    return stack;
}

void write_pieces(const std::filesystem::path& file, std::span<const std::string_view> pieces) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    for (const auto piece : pieces) {
        DWORD written = 0;
        if (WriteFile(handle, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) == FALSE) break;
    }
    CloseHandle(handle);
}

}  // namespace tessolar::os
