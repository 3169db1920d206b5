// Creating, renaming and removing.

#include "os/file_system.h"

#include <cstddef>
#include <cstring>

#include "os/windows/win32.h"

// Needs <windows.h> before it.
#include <winioctl.h>

namespace tessolar::os {
namespace {

bool has_attribute(const std::wstring& name, DWORD attribute) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

/// Windows neither removes nor replaces what is read-only, which POSIX, and so every caller, treats like anything
/// else. Does it once more with the attribute cleared, and puts the attribute back when that fails too.
template <class Act>
Result<void, Error> again_without_read_only(const std::wstring& name, Act act) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    TRY(checked(SetFileAttributesW(name.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})));
    auto done = act();
    if (!done) SetFileAttributesW(name.c_str(), attributes);
    return done;
}

/// Every project folder is read-only.
Result<void, Error> remove_with(decltype(&DeleteFileW) remove, const std::wstring& name) {
    auto removed = checked(remove(name.c_str()));
    if (removed || !has_attribute(name, FILE_ATTRIBUTE_READONLY)) return removed;
    return again_without_read_only(name, [&] { return checked(remove(name.c_str())); });
}

/// Replaces a file that is open, as POSIX does: its readers go on with the old content. Only NTFS can.
bool replace_open_file(const Path& source, const std::wstring& target) {
    // FileRenameInfoEx and its flags, which MinGW's headers know only in part.
    constexpr auto rename_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD replace_with_posix_semantics = 0x1 | 0x2;

    const auto handle = open_handle(source, DELETE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!handle) return false;

    const auto name_size = target.size() * sizeof(wchar_t);
    std::vector<std::byte> request(sizeof(FILE_RENAME_INFO) + name_size);
    const FILE_RENAME_INFO head{.FileNameLength = static_cast<DWORD>(name_size)};
    std::memcpy(request.data(), &head, sizeof head);
    std::memcpy(request.data(), &replace_with_posix_semantics, sizeof replace_with_posix_semantics);
    std::memcpy(&request[offsetof(FILE_RENAME_INFO, FileName)], target.data(), name_size);
    const auto size = static_cast<DWORD>(request.size());
    return SetFileInformationByHandle(raw(*handle), rename_info_ex, request.data(), size) != FALSE;
}

/// Whether a rename failed only because somebody has a file open. Windows calls that "access denied" too.
bool is_in_use(DWORD code, const std::wstring& target) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
    return code == ERROR_ACCESS_DENIED && !has_attribute(target, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
}

/// The reparse data of a junction: a head of 16-bit fields, the system's name for the folder, and the name to show.
std::wstring junction_data(const std::wstring& folder) {
    const auto bytes = [](std::size_t units) { return static_cast<wchar_t>(units * sizeof(wchar_t)); };
    const std::wstring substitute = LR"(\??\)" + folder;
    const std::wstring names = substitute + L'\0' + folder + L'\0';
    const std::wstring positions{0, bytes(substitute.size()), bytes(substitute.size() + 1), bytes(folder.size())};
    const std::wstring head{LOWORD(IO_REPARSE_TAG_MOUNT_POINT), HIWORD(IO_REPARSE_TAG_MOUNT_POINT),
                            bytes(positions.size() + names.size()), 0};
    return head + positions + names;
}

Result<void, Error> make_junction(const Path& empty_folder, Path target) {
    constexpr DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
    TRY_ASSIGN(const auto handle, open_handle(empty_folder, GENERIC_WRITE, OPEN_EXISTING, flags));
    auto data = junction_data(target.make_preferred().native());
    const auto size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    DWORD unused = 0;
    return checked(
        DeviceIoControl(raw(handle), FSCTL_SET_REPARSE_POINT, data.data(), size, nullptr, 0, &unused, nullptr));
}

Result<void, Error> move_file(const Path& source, const std::wstring& from, const std::wstring& to, DWORD replace) {
    constexpr std::chrono::seconds patience(3);
    constexpr DWORD pause_ms = 2;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (MoveFileExW(from.c_str(), to.c_str(), replace | MOVEFILE_WRITE_THROUGH) == FALSE) {
        const DWORD code = GetLastError();
        if (!is_in_use(code, to) || std::chrono::steady_clock::now() >= deadline) {
            return std::unexpected(error_from_code(static_cast<int>(code)));
        }
        if (replace_open_file(source, to)) break;
        Sleep(pause_ms);  // A virus scanner, or a reader on another file system, soon lets go.
    }
    return {};
}

}  // namespace

Result<void, Error> create_folder(const Path& folder) {
    TRY_ASSIGN(const auto name, system_name(folder));
    return checked(CreateDirectoryW(name.c_str(), nullptr));
}

Result<void, Error> create_folder_link(const Path& link, const Path& folder) {
    TRY(create_folder(link));
    auto linked = make_junction(link, folder);
    if (!linked) std::ignore = remove_empty_folder(link);
    return linked;
}

Result<void, Error> rename_path(const Path& source, const Path& target) {
    TRY_ASSIGN(const auto from, system_name(source));
    TRY_ASSIGN(const auto to, system_name(target));
    // Asked to replace, Windows would let a folder take the place of a file.
    const DWORD replace = has_attribute(from, FILE_ATTRIBUTE_DIRECTORY) ? 0 : MOVEFILE_REPLACE_EXISTING;
    auto moved = move_file(source, from, to, replace);
    if (moved || replace == 0 || !has_attribute(to, FILE_ATTRIBUTE_READONLY) ||
        has_attribute(to, FILE_ATTRIBUTE_DIRECTORY)) {
        return moved;
    }
    // One read-only sample would otherwise stop every download into its project.
    return again_without_read_only(to, [&] { return move_file(source, from, to, replace); });
}

// Windows has no such call: renames are written through, and NTFS journals its names.
Result<void, Error> flush_folder(const Path& /*folder*/) {
    return {};
}

Result<void, Error> remove_file(const Path& path) {
    TRY_ASSIGN(const auto name, system_name(path));
    const bool is_folder_link =
        has_attribute(name, FILE_ATTRIBUTE_DIRECTORY) && link_info(path).value_or(FileInfo{}).kind == FileKind::link;
    return remove_with(is_folder_link ? RemoveDirectoryW : DeleteFileW, name);
}

Result<void, Error> remove_empty_folder(const Path& folder) {
    TRY_ASSIGN(const auto name, system_name(folder));
    return remove_with(RemoveDirectoryW, name);
}

}  // namespace tessolar::os
