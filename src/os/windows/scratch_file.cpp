#include "os/scratch_file.h"

#include <algorithm>

#include "base/random.h"
#include "os/system_folders.h"
#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32U);
    return place;
}

DWORD piece_of(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30U));
}

}  // namespace

Result<std::shared_ptr<ScratchFile>, Error> ScratchFile::create() {
    // Shared with nobody, and removed by the system when the handle is closed, also by the end of the process.
    const auto path = system_folders().temporary / to_path("tessolar-" + random_id() + ".scratch");
    TRY_ASSIGN(const auto name, system_name(path));
    TRY_ASSIGN(auto handle, owned(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)));
    return std::make_shared<ScratchFile>(std::move(handle));
}

Result<std::uint64_t, Error> ScratchFile::append(std::string_view bytes) {
    const std::scoped_lock lock(append_lock_);
    const auto start = size_;
    while (!bytes.empty()) {
        auto place = at(size_);
        DWORD written = 0;
        TRY(checked(WriteFile(raw(handle_), bytes.data(), piece_of(bytes.size()), &written, &place)));
        if (written == 0) return std::unexpected(error_from_code(static_cast<int>(ERROR_WRITE_FAULT)));
        size_ += written;
        bytes.remove_prefix(written);
    }
    return start;
}

Result<void, Error> ScratchFile::read_at(std::uint64_t offset, std::span<char> buffer) const {
    while (!buffer.empty()) {
        auto place = at(offset);
        DWORD read = 0;
        TRY(checked(ReadFile(raw(handle_), buffer.data(), piece_of(buffer.size()), &read, &place)));
        if (read == 0) return std::unexpected(error_from_code(static_cast<int>(ERROR_HANDLE_EOF)));
        offset += read;
        buffer = buffer.subspan(read);
    }
    return {};
}

}  // namespace tessolar::os
