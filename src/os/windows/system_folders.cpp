#include "os/system_folders.h"

#include <memory>

#include "base/unicode.h"
#include "os/file_system.h"
#include "os/windows/registry.h"

// Needs <windows.h> before it.
#include <shlobj.h>

namespace tessolar::os {
namespace {

std::optional<Path> known_folder(const KNOWNFOLDERID& id) {
    wchar_t* name = nullptr;
    const HRESULT outcome = SHGetKnownFolderPath(id, 0, nullptr, &name);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owner(name, CoTaskMemFree);
    if (FAILED(outcome)) return std::nullopt;
    return Path(name);
}

/// The user, or OneDrive, may have moved it out of the profile.
std::optional<Path> documents_folder() {
    const auto name = registry_text(
        HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders)", L"Personal");
    auto folder = to_path(trim(name.value_or("")));
    if (!is_folder(folder)) return std::nullopt;
    return folder;
}

Path temporary_folder() {
    const auto name = text_from([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    return Path(name.value_or(LR"(C:\Windows\Temp\)")).parent_path();  // Drops the separator at its end.
}

}  // namespace

SystemFolders system_folders() {
    const auto roaming = known_folder(FOLDERID_RoamingAppData);
    return {
        .documents = documents_folder(),
        .config = roaming,
        .data = roaming,
        .local_data = known_folder(FOLDERID_LocalAppData),
        .program_data = "C:\\ProgramData",
        .program_files_x86 = "C:\\Program Files (x86)",
        .temporary = temporary_folder(),
    };
}

}  // namespace tessolar::os
