/*
 * Keeps temporary data in a file without a name, which the system frees once its last descriptor
 * is closed. `append` adds bytes at the end and answers the offset at which they start, which
 * `read_at` later takes. Both pass explicit offsets, so they share no file position, and only
 * appending needs the lock.
 */
#include "os/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/random.h"
#include "os/linux/posix.h"
#include "os/system_folders.h"

namespace tessolar::os {

Result<std::shared_ptr<ScratchFile>, Error> ScratchFile::create() {
    // Only this process may read it: it can hold what the user's projects hold.
    const auto folder = system_folders().temporary;
    TRY(check_name(folder));
    constexpr int access = O_RDWR | O_CLOEXEC | O_NOCTTY;
    auto handle = owned(uninterrupted([&] { return ::open(folder.c_str(), access | O_TMPFILE, 0600); }));
    if (handle) return std::make_shared<ScratchFile>(*std::move(handle));

    // A file system without unnamed files gets a named one, removed at once.
    const auto path = folder / to_path("tessolar-" + random_id() + ".scratch");
    // `O_EXCL` makes the open fail if the name is already taken, even by a link.
    TRY_ASSIGN(handle, owned(uninterrupted([&] { return ::open(path.c_str(), access | O_CREAT | O_EXCL, 0600); })));
    TRY(checked(::unlink(path.c_str())));
    return std::make_shared<ScratchFile>(*std::move(handle));
}

Result<std::uint64_t, Error> ScratchFile::append(std::string_view bytes) {
    const std::scoped_lock lock(append_lock_);
    const auto start = size_;
    while (!bytes.empty()) {
        const auto written = uninterrupted(
            [&] { return ::pwrite(descriptor(handle_), bytes.data(), bytes.size(), static_cast<off_t>(size_)); });
        if (written == -1) return std::unexpected(last_error());
        if (written == 0) return std::unexpected(error_from_code(EIO));
        // Counts each part as it is written. If 30 of 50 bytes reach a file of 100 before an
        // error, the next append starts at 130.
        size_ += static_cast<std::uint64_t>(written);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return start;
}

// Fills the whole buffer or fails. Reading 20 bytes at offset 90 of a 100-byte file gets 10, then
// none, and answers `EIO` with the buffer partly overwritten.
Result<void, Error> ScratchFile::read_at(std::uint64_t offset, std::span<char> buffer) const {
    while (!buffer.empty()) {
        const auto read = uninterrupted(
            [&] { return ::pread(descriptor(handle_), buffer.data(), buffer.size(), static_cast<off_t>(offset)); });
        if (read == -1) return std::unexpected(last_error());
        if (read == 0) return std::unexpected(error_from_code(EIO));
        offset += static_cast<std::uint64_t>(read);
        buffer = buffer.subspan(static_cast<std::size_t>(read));
    }
    return {};
}

}  // namespace tessolar::os
