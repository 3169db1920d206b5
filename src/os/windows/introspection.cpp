#include "os/introspection.h"

#include "os/windows/win32.h"

// This needs what the header above declares.
#include <tlhelp32.h>

#include <cstring>
#include <span>
#include <string_view>

namespace tessolar::os {

namespace {

/// The image names its debug file in a CodeView entry: "RSDS", a GUID, an age and a path.
void read_debug_identity(const BYTE* image, LoadedModule& module) {
    constexpr std::string_view mark = "RSDS";
    const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* const headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const auto& directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
    const std::span entries(reinterpret_cast<const IMAGE_DEBUG_DIRECTORY*>(image + directory.VirtualAddress),
                            directory.Size / sizeof(IMAGE_DEBUG_DIRECTORY));

    for (const auto& entry : entries) {
        if (entry.Type != IMAGE_DEBUG_TYPE_CODEVIEW || entry.AddressOfRawData == 0) continue;
        const std::string_view data(reinterpret_cast<const char*>(image + entry.AddressOfRawData), entry.SizeOfData);
        if (!data.starts_with(mark) || data.size() < mark.size() + sizeof(GUID) + sizeof module.age) continue;
        module.build_id = data.substr(mark.size(), sizeof(GUID));
        std::memcpy(&module.age, &data[mark.size() + sizeof(GUID)], sizeof module.age);
    }
}

}  // namespace

std::vector<LoadedModule> loaded_modules() {
    std::vector<LoadedModule> modules;
    const auto snapshot = owned(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0));
    if (!snapshot) return modules;

    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(raw(*snapshot), &entry); more != FALSE;
         more = Module32NextW(raw(*snapshot), &entry)) {
        // Held, so that no other thread unloads it while it is read.
        HMODULE held = nullptr;
        const auto* const address = reinterpret_cast<LPCWSTR>(entry.modBaseAddr);
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &held) == FALSE) continue;
        modules.push_back({entry.szExePath, reinterpret_cast<std::uintptr_t>(held), entry.modBaseSize});
        read_debug_identity(reinterpret_cast<const BYTE*>(held), modules.back());
        FreeLibrary(held);
    }
    return modules;
}

std::string system_version() {
    // GetVersionEx answers what the program's manifest claims to know; this one tells the truth.
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto found = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    const auto get_version = reinterpret_cast<GetVersion>(reinterpret_cast<void (*)()>(found));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (get_version == nullptr || get_version(&version) != 0) return {};
    return formatted("{}.{}.{}", version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
}

}  // namespace tessolar::os
