#include "os/replace.h"

#include <fcntl.h>

#include <cstdio>

#include "os/file.h"
#include "os/file_system.h"
#include "os/linux/posix.h"
#include "os/temporary.h"

namespace tessolar::os {
namespace {

Path folder_of(const Path& file) {
    return file.has_parent_path() ? file.parent_path() : Path(".");
}

/// The file system, or the kernel, offers no exchange.
bool cannot_exchange(int code) {
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP;
}

Result<void, Error> flush_both(const Path& target, const Path& kept) {
    TRY(flush_folder(folder_of(target)));
    return flush_folder(folder_of(kept));
}

/// The way without an exchange. `staged` holds the replacement under the name `kept`.
Result<void, Error> copy_then_rename(const Path& staged, const Path& target) {
    auto incoming = Temporary::file(with_suffix(staged, ".incoming"));
    TRY(rename_path(staged, incoming.path()));
    TRY(os::copy_file(target, staged));
    TRY(rename_path(incoming.path(), target));
    incoming.keep();
    return {};
}

}  // namespace

Result<bool, Error> replace_keeping(const Path& replacement, const Path& target, const Path& kept) {
    TRY(check_name(target));
    TRY(check_name(kept));
    auto staged = Temporary::file(kept);
    TRY(os::copy_file(replacement, kept));

    // After the exchange the name `kept` holds what `target` held, byte for byte.
    if (::renameat2(AT_FDCWD, kept.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        staged.keep();
        TRY(flush_both(target, kept));
        return true;
    }
    const int code = errno;
    if (code == ENOENT && !os::exists(target)) {
        TRY(rename_path(kept, target));
        staged.keep();
        TRY(flush_folder(folder_of(target)));
        return false;
    }
    if (!cannot_exchange(code)) return std::unexpected(error_from_code(code));

    TRY(copy_then_rename(kept, target));
    staged.keep();
    TRY(flush_both(target, kept));
    return true;
}

}  // namespace tessolar::os
