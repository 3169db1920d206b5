#include "os/running_programs.h"

#include <windows.h>

#include <tlhelp32.h>

#include "base/path.h"
#include "base/scope_exit.h"

namespace tessolar::os {

std::vector<std::string> running_programs() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return {};
    const ScopeExit close([&] { CloseHandle(snapshot); });

    std::vector<std::string> names;
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (BOOL found = Process32FirstW(snapshot, &entry); found != FALSE; found = Process32NextW(snapshot, &entry)) {
        names.push_back(to_text(entry.szExeFile));
    }
    return names;
}

}  // namespace tessolar::os
