// Looking at files and folders, and setting their times and attributes.

#include <algorithm>
#include <memory>

#include "os/file_system.h"
#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

using std::chrono::system_clock;

/// The unit of a FILETIME, which counts from 1601.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
constexpr Ticks unix_epoch = std::chrono::seconds(11'644'473'600);

std::uint64_t joined(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

/// A time that cannot be counted in nanoseconds from 1970 becomes the nearest one that can.
system_clock::time_point to_time_point(const FILETIME& time) {
    constexpr auto limit = std::chrono::floor<Ticks>(std::chrono::nanoseconds::max());
    const auto ticks = std::min<std::uint64_t>(joined(time.dwHighDateTime, time.dwLowDateTime), Ticks::max().count());
    return system_clock::time_point(std::clamp(Ticks(ticks) - unix_epoch, -limit, limit));
}

FILETIME to_file_time(system_clock::time_point time) {
    const auto ticks = (std::chrono::floor<Ticks>(time.time_since_epoch()) + unix_epoch).count();
    return {.dwLowDateTime = static_cast<DWORD>(ticks), .dwHighDateTime = static_cast<DWORD>(ticks >> 32)};
}

/// Only a reparse point that stands for another name is a link; the others are cloud placeholders and the like.
FileKind kind_of(DWORD attributes, DWORD reparse_tag) {
    const bool is_reparse_point = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (is_reparse_point && IsReparseTagNameSurrogate(reparse_tag) != 0) return FileKind::link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::folder : FileKind::file;
}

Result<Handle, Error> open_to_look(const Path& path, DWORD flags = 0) {
    return open_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags);
}

Result<BY_HANDLE_FILE_INFORMATION, Error> information_of(const Handle& handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    TRY(checked(GetFileInformationByHandle(raw(handle), &information)));
    return information;
}

Result<FileInfo, Error> info_of(const Path& path, DWORD flags) {
    TRY_ASSIGN(const auto handle, open_to_look(path, flags));
    if (GetFileType(raw(handle)) != FILE_TYPE_DISK) return FileInfo{};
    TRY_ASSIGN(const auto found, information_of(handle));

    FILE_ATTRIBUTE_TAG_INFO tag{};
    if ((flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0 && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        TRY(checked(GetFileInformationByHandleEx(raw(handle), FileAttributeTagInfo, &tag, sizeof tag)));
    }
    return FileInfo{
        .kind = kind_of(found.dwFileAttributes, tag.ReparseTag),
        .size = joined(found.nFileSizeHigh, found.nFileSizeLow),
        .modified = to_time_point(found.ftLastWriteTime),
        .hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0,
        .read_only = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
    };
}

FolderEntry entry_of(const Path& folder, const WIN32_FIND_DATAW& found) {
    const std::wstring_view name(found.cFileName);
    return {.name = from_wide(name), .path = folder / name, .kind = kind_of(found.dwFileAttributes, found.dwReserved0)};
}

Result<void, Error> add_attribute(const Path& path, DWORD attribute) {
    TRY_ASSIGN(const auto name, system_name(path));
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_error());
    return checked(SetFileAttributesW(name.c_str(), attributes | attribute));
}

}  // namespace

Result<FileInfo, Error> file_info(const Path& path) {
    return info_of(path, 0);
}

Result<FileInfo, Error> link_info(const Path& path) {
    return info_of(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

bool is_same_file(const Path& one, const Path& other) {
    // A file's index is its own only while it is open, so both are open at once.
    const auto first = open_to_look(one);
    const auto second = open_to_look(other);
    if (!first || !second) return false;
    const auto a = information_of(*first);
    const auto b = information_of(*second);
    return a && b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber && a->nFileIndexHigh == b->nFileIndexHigh &&
           a->nFileIndexLow == b->nFileIndexLow;
}

Result<Path, Error> real_path(const Path& path) {
    constexpr std::wstring_view network_prefix = LR"(\\?\UNC\)";
    constexpr std::wstring_view local_prefix = LR"(\\?\)";
    TRY_ASSIGN(const auto handle, open_to_look(path));
    TRY_ASSIGN(const auto name, text_from([&](wchar_t* buffer, DWORD size) {
                   return GetFinalPathNameByHandleW(raw(handle), buffer, size, VOLUME_NAME_DOS);
               }));
    if (name.starts_with(network_prefix)) return Path(LR"(\\)" + name.substr(network_prefix.size()));
    return Path(name.starts_with(local_prefix) ? name.substr(local_prefix.size()) : name);
}

Result<void, Error> for_each_in_folder(const Path& folder, const std::function<void(FolderEntry)>& look) {
    if (folder.empty()) return std::unexpected(error_from_code(ERROR_PATH_NOT_FOUND));
    TRY_ASSIGN(const auto pattern, system_name(folder / "*"));
    WIN32_FIND_DATAW found{};
    HANDLE first = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND && is_folder(folder)) return {};  // A drive's root has no "." entry.
        return std::unexpected(error_from_code(static_cast<int>(code)));
    }

    const std::unique_ptr<void, decltype(&FindClose)> listing(first, FindClose);
    do {
        auto entry = entry_of(folder, found);
        if (entry.name != "." && entry.name != "..") look(std::move(entry));
    } while (FindNextFileW(listing.get(), &found) != FALSE);
    if (GetLastError() != ERROR_NO_MORE_FILES) return std::unexpected(last_error());
    return {};
}

Result<void, Error> set_modified(const Path& path, system_clock::time_point time) {
    TRY_ASSIGN(const auto handle, open_handle(path, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    const auto modified = to_file_time(time);
    return checked(SetFileTime(raw(handle), nullptr, nullptr, &modified));
}

Result<void, Error> set_hidden(const Path& path) {
    return add_attribute(path, FILE_ATTRIBUTE_HIDDEN);
}

Result<void, Error> set_read_only(const Path& path) {
    return add_attribute(path, FILE_ATTRIBUTE_READONLY);
}

}  // namespace tessolar::os
