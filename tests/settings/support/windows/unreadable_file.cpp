#include "settings/support/unreadable_file.h"

#include <windows.h>

#include <stdexcept>

namespace tessolar::test {

// Others may replace the file meanwhile, but not read it. Whoever wrote it last may hold it for a moment more.
std::shared_ptr<void> make_unreadable(const Path& file) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto handle =
            CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return {handle, CloseHandle};
        Sleep(10);
    }
    throw std::runtime_error("the file could not be held");
}

}  // namespace tessolar::test
