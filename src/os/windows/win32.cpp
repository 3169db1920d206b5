#include "os/windows/win32.h"

#include "base/unicode.h"

// This needs what the header above declares.
#include <sddl.h>

#include <array>
#include <memory>

namespace tessolar::os {

Result<void, Error> checked(BOOL succeeded) {
    if (succeeded == FALSE) return std::unexpected(last_error());
    return {};
}

Result<Handle, Error> owned(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
    return adopt(handle);
}

std::wstring to_wide(std::string_view text) {
    const auto units = to_utf16(text);
    return {units.begin(), units.end()};
}

std::string from_wide(std::wstring_view text) {
    return from_utf16(std::u16string(text.begin(), text.end()));
}

Result<std::wstring, Error> system_name(const Path& path) {
    constexpr std::size_t longest_plain_name = MAX_PATH - 13;  // A folder must leave room for an 8.3 name.
    const auto& name = path.native();
    if (name.contains(L'\0')) return std::unexpected(error_from_code(ERROR_INVALID_NAME));
    if (name.size() <= longest_plain_name || name.starts_with(LR"(\\?\)")) return name;

    // The prefix lifts the limit, and also turns off the tidying of "/" and "..", which is therefore done first.
    TRY_ASSIGN(const auto full, text_from([&](wchar_t* buffer, DWORD size) {
                   return GetFullPathNameW(name.c_str(), size, buffer, nullptr);
               }));
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

Result<Handle, Error> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags) {
    constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    TRY_ASSIGN(const auto name, system_name(path));
    return owned(CreateFileW(name.c_str(), access, share_all, nullptr, disposition, flags, nullptr));
}

Result<std::wstring, Error> user_of_process(HANDLE process) {
    HANDLE opened = nullptr;
    TRY(checked(OpenProcessToken(process, TOKEN_QUERY, &opened)));
    const Handle token = adopt(opened);

    alignas(TOKEN_USER) std::array<BYTE, sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE> user{};
    DWORD size = 0;
    TRY(checked(GetTokenInformation(raw(token), TokenUser, user.data(), sizeof user, &size)));
    wchar_t* text = nullptr;
    TRY(checked(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)));
    const std::unique_ptr<void, decltype(&LocalFree)> held(text, LocalFree);
    return text;
}

std::optional<std::string> program_of_process(HANDLE process) {
    std::array<wchar_t, 1024> image{};
    auto length = static_cast<DWORD>(image.size());
    if (!QueryFullProcessImageNameW(process, 0, image.data(), &length)) return std::nullopt;
    return to_text(Path(std::wstring_view(image.data(), length)).filename());
}

}  // namespace tessolar::os
