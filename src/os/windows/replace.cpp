#include "os/replace.h"

#include <tuple>

#include "os/file_system.h"
#include "os/windows/win32.h"

namespace tessolar::os {

Result<bool, Error> move_in_keeping(const Path& staged, const Path& target, const Path& kept) {
    TRY_ASSIGN(const auto incoming, system_name(staged));
    TRY_ASSIGN(const auto replaced, system_name(target));
    TRY_ASSIGN(const auto backup, system_name(kept));
    if (!os::exists(target)) {
        TRY(rename_path(staged, target));
        return false;
    }

    if (ReplaceFileW(replaced.c_str(), incoming.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) != FALSE) {
        return true;
    }
    const DWORD code = GetLastError();
    // The target has gone to the backup name, and the new file did not take its place.
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        std::ignore = MoveFileExW(backup.c_str(), replaced.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return std::unexpected(error_from_code(static_cast<int>(code)));
}

}  // namespace tessolar::os
