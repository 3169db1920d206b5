#include "os/replace.h"

#include <tuple>

#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"
#include "os/windows/win32.h"

namespace tessolar::os {

Result<bool, Error> replace_keeping(const Path& replacement, const Path& target, const Path& kept) {
    auto staged = Temporary::file(with_suffix(target, ".tmp"));
    TRY_ASSIGN(const auto incoming, system_name(staged.path()));
    TRY_ASSIGN(const auto replaced, system_name(target));
    TRY_ASSIGN(const auto backup, system_name(kept));
    TRY(os::copy_file(replacement, staged.path()));
    if (!os::exists(target)) {
        TRY(rename_path(staged.path(), target));
        staged.keep();
        return false;
    }

    if (ReplaceFileW(replaced.c_str(), incoming.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) != FALSE) {
        staged.keep();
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
