#include "os/environment.h"

#include <memory>
#include <span>

#include "os/windows/win32.h"

// Needs <windows.h> before it.
#include <shellapi.h>

namespace tessolar::os {

std::optional<std::string> environment_variable(std::string_view name) {
    const auto wide_name = to_wide(name);
    const auto wide = text_from(
        [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wide_name.c_str(), buffer, size); });
    if (!wide) return std::nullopt;

    auto value = from_wide(*wide);
    if (to_wide(value) != *wide) return std::nullopt;
    return value;
}

std::vector<Variable> environment_variables() {
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> block(GetEnvironmentStringsW(),
                                                                             FreeEnvironmentStringsW);
    std::vector<Variable> variables;
    for (const wchar_t* next = block.get(); next != nullptr && *next != L'\0';) {
        const std::wstring_view entry(next);
        next += entry.size() + 1;
        const auto equals = entry.find(L'=', 1);  // The name of a drive's current folder begins with one.
        if (equals == std::wstring_view::npos) continue;
        variables.push_back({from_wide(entry.substr(0, equals)), from_wide(entry.substr(equals + 1))});
    }
    return variables;
}

void set_environment_variable(std::string_view name, std::optional<std::string_view> value) {
    const auto wide_name = to_wide(name);
    const auto wide_value = to_wide(value.value_or(""));
    // Libraries read the C runtime's own copy, which cannot hold an empty value.
    _wputenv_s(wide_name.c_str(), wide_value.c_str());
    SetEnvironmentVariableW(wide_name.c_str(), value ? wide_value.c_str() : nullptr);
}

std::vector<std::string> launch_arguments(int /*argc*/, const char* const* /*argv*/) {
    int count = 0;
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                 LocalFree);
    std::vector<std::string> arguments;
    if (!wide) return arguments;
    for (const wchar_t* argument : std::span(wide.get(), static_cast<std::size_t>(count))) {
        arguments.push_back(from_wide(argument));
    }
    return arguments;
}

Result<Path, Error> program_path() {
    TRY_ASSIGN(const auto name,
               text_from([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }));
    return Path(name);
}

std::uint32_t process_id() {
    return GetCurrentProcessId();
}

}  // namespace tessolar::os
