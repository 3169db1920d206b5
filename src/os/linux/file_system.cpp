/*
 * Reads and changes files and folders through POSIX calls, and keeps no state between calls.
 * Metadata comes through `status_of`, whose flags decide whether a symbolic link is followed, and
 * `info_of` turns it into a `FileInfo`. Each path passes `check_name` before the system gets it,
 * either in the function itself or in `status_of`. Failures come back as an `Error`, except in
 * `is_same_file`, which answers false.
 */
#include "os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

#include "base/path.h"
#include "os/linux/posix.h"

namespace tessolar::os {
namespace {

using std::chrono::system_clock;

// Shared by `info_of` and `set_read_only`, so that a file made read-only is also reported as such.
constexpr mode_t write_permissions = S_IWUSR | S_IWGRP | S_IWOTH;

Result<struct stat, Error> status_of(const Path& file, int flags = 0) {
    TRY(check_name(file));
    struct stat status{};
    TRY(checked(::fstatat(AT_FDCWD, file.c_str(), &status, flags)));
    return status;
}

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::file;
    if (S_ISDIR(mode)) return FileKind::folder;
    return S_ISLNK(mode) ? FileKind::link : FileKind::other;
}

/// A time beyond the clock's range becomes the nearest one within it.
system_clock::time_point to_time_point(const timespec& time) {
    // The second taken off leaves room for `tv_nsec`. With a 64-bit clock of nanoseconds the
    // maximum is about 9223372036.85 s, so the limit is 9223372035 and adding 0.999999999 s cannot
    // overflow.
    constexpr auto limit = std::chrono::floor<std::chrono::seconds>(system_clock::duration::max()).count() - 1;
    return system_clock::time_point(std::chrono::seconds(std::clamp(time.tv_sec, -limit, limit)) +
                                    std::chrono::nanoseconds(time.tv_nsec));
}

Result<FileInfo, Error> info_of(const Path& file, int flags) {
    TRY_ASSIGN(const auto status, status_of(file, flags));
    // `read_only` means that nobody has a write bit, not that this process may not write.
    return FileInfo{
        .kind = kind_of(status.st_mode),
        .size = static_cast<std::uint64_t>(status.st_size),
        .modified = to_time_point(status.st_mtim),
        .hidden = file.filename().native().starts_with('.'),
        .read_only = (status.st_mode & write_permissions) == 0,
    };
}

FolderEntry entry_of(const Path& folder, const dirent& found) {
    const Path name(static_cast<const char*>(found.d_name));
    FolderEntry entry{.name = to_text(name), .path = folder / name, .kind = kind_of(DTTOIF(mode_t{found.d_type}))};
    // Some file systems give no type with the name. Asking for the link's own status costs a call
    // per entry, so it is done only then; if that fails, the entry keeps the kind of a default
    // `FileInfo`.
    if (found.d_type == DT_UNKNOWN) entry.kind = link_info(entry.path).value_or(FileInfo{}).kind;
    return entry;
}

}  // namespace

Result<FileInfo, Error> file_info(const Path& path) {
    return info_of(path, 0);
}

Result<FileInfo, Error> link_info(const Path& path) {
    return info_of(path, AT_SYMLINK_NOFOLLOW);
}

// Inode numbers are unique only within a device, so both must match. Links are followed, hard
// links count as the same file, and a path without a status equals nothing, not even itself.
bool is_same_file(const Path& one, const Path& other) {
    const auto first = status_of(one);
    const auto second = status_of(other);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

Result<Path, Error> real_path(const Path& path) {
    TRY(check_name(path));
    std::error_code failure;
    auto real = std::filesystem::canonical(path, failure);
    if (failure) return std::unexpected(error_from_code(failure.value()));
    return real;
}

// `look` runs while the folder is still open. An error midway ends the listing, but the entries
// before it have already been handed over.
Result<void, Error> for_each_in_folder(const Path& folder, const std::function<void(FolderEntry)>& look) {
    TRY(check_name(folder));
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return std::unexpected(last_error());

    while (true) {
        // A null from `readdir` means either the end or a failure, and only `errno` tells which.
        // It is cleared on every round because `entry_of` and `look` may have set it.
        errno = 0;
        const dirent* found = ::readdir(listing.get());
        if (found == nullptr && errno != 0) return std::unexpected(last_error());
        if (found == nullptr) return {};
        auto entry = entry_of(folder, *found);
        if (entry.name != "." && entry.name != "..") look(std::move(entry));
    }
}

Result<void, Error> create_folder(const Path& folder) {
    TRY(check_name(folder));
    // The umask still takes its bits away: with 022, 0777 becomes 0755.
    return checked(::mkdir(folder.c_str(), ACCESSPERMS));
}

Result<void, Error> create_folder_link(const Path& link, const Path& folder) {
    TRY(check_name(link));
    TRY(check_name(folder));
    // The link stores the text of `folder`, which need not exist; a relative one counts from where
    // the link lies.
    return checked(::symlink(folder.c_str(), link.c_str()));
}

Result<void, Error> rename_path(const Path& source, const Path& target) {
    TRY(check_name(source));
    TRY(check_name(target));
    return checked(::rename(source.c_str(), target.c_str()));
}

Result<void, Error> flush_folder(const Path& folder) {
    TRY(check_name(folder));
    TRY_ASSIGN(const auto handle, owned(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    const int flushed = uninterrupted([&] { return ::fsync(descriptor(handle)); });
    // Some file systems cannot flush a folder, which counts as success here; other errors are
    // reported.
    const bool not_offered = flushed == -1 && (errno == EINVAL || errno == ENOTSUP);
    return checked(not_offered ? 0 : flushed);
}

Result<void, Error> remove_file(const Path& path) {
    TRY(check_name(path));
    return checked(::unlink(path.c_str()));
}

Result<void, Error> remove_empty_folder(const Path& folder) {
    TRY(check_name(folder));
    return checked(::rmdir(folder.c_str()));
}

Result<void, Error> set_modified(const Path& path, system_clock::time_point time) {
    TRY(check_name(path));
    // Rounding down keeps the nanoseconds from going negative, which `utimensat` refuses. 1.25 s
    // before 1970 becomes -2 s and 750000000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const std::array times{
        timespec{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
        timespec{.tv_sec = seconds.time_since_epoch().count(), .tv_nsec = (time - seconds).count()},
    };
    return checked(::utimensat(AT_FDCWD, path.c_str(), times.data(), 0));
}

Result<void, Error> set_hidden(const Path& path) {
    // `info_of` takes hidden from a leading dot in the name, so nothing is stored; this only fails
    // if the path has no status.
    TRY(status_of(path));
    return {};
}

Result<void, Error> set_read_only(const Path& path) {
    TRY_ASSIGN(const auto status, status_of(path));
    if (S_ISDIR(status.st_mode)) return {};
    // The masks drop the file type and the write bits but keep the rest: 0100644 becomes 0444.
    return checked(::chmod(path.c_str(), status.st_mode & ALLPERMS & ~write_permissions));
}

}  // namespace tessolar::os
