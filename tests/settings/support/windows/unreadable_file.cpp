#include "settings/support/unreadable_file.h"

#include <windows.h>

namespace tessolar::test {

// Others may replace the file meanwhile, but not read it.
std::shared_ptr<void> make_unreadable(const Path& file) {
    return {CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr),
            CloseHandle};
}

}  // namespace tessolar::test
