#include "os/replace.h"

#include <fcntl.h>

#include <cstdio>
#include <tuple>

#include "os/file.h"
#include "os/file_system.h"
#include "os/linux/posix.h"

namespace tessolar::os {
namespace {

Path folder_of(const Path& file) {
    return file.has_parent_path() ? file.parent_path() : Path(".");
}

/// The file system, or the kernel, offers no exchange.
bool cannot_exchange(int code) {
    return code == EINVAL || code == ENOSYS || code == ENOTSUP;
}

Result<void, Error> exchange(const Path& one, const Path& other) {
    return checked(::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE));
}

Result<void, Error> flush_both(const Path& target, const Path& kept) {
    TRY(flush_folder(folder_of(target)));
    return flush_folder(folder_of(kept));
}

/// `staged` holds what `target` held. Should it not reach `kept`, the two are exchanged back. Were that to fail as
/// well, the old file would stay under the staged name, which the caller then must not clear away.
Result<void, Error> keep_swapped_out(const Path& staged, const Path& target, const Path& kept) {
    auto moved = rename_path(staged, kept);
    if (!moved) std::ignore = exchange(staged, target);
    return moved;
}

/// The way without an exchange, with its moment in which a write is lost.
Result<void, Error> copy_then_rename(const Path& staged, const Path& target, const Path& kept) {
    TRY(os::copy_file(target, kept));
    return rename_path(staged, target);
}

}  // namespace

Result<bool, Error> move_in_keeping(const Path& staged, const Path& target, const Path& kept) {
    TRY(check_name(staged));
    TRY(check_name(target));
    TRY(check_name(kept));

    if (const auto exchanged = exchange(staged, target); exchanged) {
        TRY(keep_swapped_out(staged, target, kept));
        TRY(flush_both(target, kept));
        return true;
    }
    const int code = errno;
    if (code == ENOENT && !os::exists(target)) {
        TRY(rename_path(staged, target));
        TRY(flush_folder(folder_of(target)));
        return false;
    }
    if (!cannot_exchange(code)) return std::unexpected(error_from_code(code));

    TRY(copy_then_rename(staged, target, kept));
    TRY(flush_both(target, kept));
    return true;
}

}  // namespace tessolar::os
