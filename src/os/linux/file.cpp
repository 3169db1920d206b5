/*
 * Opens, measures and flushes files through POSIX descriptors that a `Handle` owns, so every early
 * return closes them. Failures of the system calls come back as an `Error`.
 */
#include "os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "os/linux/posix.h"

namespace tessolar::os {
namespace {

Result<Handle, Error> open_handle(const Path& path, int flags) {
    TRY(check_name(path));
    // `O_CLOEXEC` keeps the descriptor from programs that we start. The mode matters only when a
    // file is created, and the umask narrows it: 0666 under 022 gives 0644.
    return owned(uninterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666); }));
}

Result<struct stat, Error> status_of(const Handle& handle) {
    struct stat status{};
    TRY(checked(::fstat(descriptor(handle), &status)));
    return status;
}

Result<void, Error> flush_handle(const Handle& handle) {
    return checked(uninterrupted([&] { return ::fsync(descriptor(handle)); }));
}

}  // namespace

Result<FileReader, Error> FileReader::open(const Path& path) {
    TRY_ASSIGN(auto handle, open_handle(path, O_RDONLY));
    TRY_ASSIGN(const auto status, status_of(handle));
    // Linux opens a folder for reading without complaint and fails only at the first read, so it
    // is refused here.
    if (S_ISDIR(status.st_mode)) return std::unexpected(error_from_code(EISDIR));
    return FileReader(std::move(handle));
}

Result<void, Error> FileReader::seek(std::uint64_t offset) {
    return checked(::lseek(descriptor(handle_), static_cast<off_t>(offset), SEEK_SET));
}

Result<std::uint64_t, Error> FileReader::size() const {
    TRY_ASSIGN(const auto status, status_of(handle_));
    return static_cast<std::uint64_t>(status.st_size);
}

Result<FileWriter, Error> FileWriter::create(const Path& path) {
    TRY_ASSIGN(auto handle, open_handle(path, O_WRONLY | O_CREAT | O_TRUNC));
    return FileWriter(std::move(handle));
}

Result<void, Error> FileWriter::take_metadata_of(const FileReader& source) {
    TRY_ASSIGN(const auto status, status_of(source.handle_));
    // A file system that has no permissions, such as FAT, refuses to change them.
    const int changed = ::fchmod(descriptor(handle_), (status.st_mode & ACCESSPERMS) | S_IWUSR);
    // The owner's right to write is added to the source's mode, so 0444 arrives as 0644.
    if (changed == -1 && errno != EPERM && errno != ENOTSUP) return std::unexpected(last_error());

    // The first time is that of access, which stays as it is. A later write would move the
    // modification time again, so this belongs after the last one.
    const std::array times{timespec{.tv_sec = 0, .tv_nsec = UTIME_OMIT}, status.st_mtim};
    return checked(::futimens(descriptor(handle_), times.data()));
}

Result<void, Error> FileWriter::flush() {
    return flush_handle(handle_);
}

Result<void, Error> flush_file(const Path& path) {
    TRY_ASSIGN(const auto handle, open_handle(path, O_RDONLY));
    return flush_handle(handle);
}

}  // namespace tessolar::os
