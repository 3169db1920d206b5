#include "os/private_folder.h"

#include "os/windows/win32.h"

// This needs what the header above declares.
#include <sddl.h>

#include <array>
#include <memory>

namespace tessolar::os {

namespace {

using LocalMemory = std::unique_ptr<void, decltype(&LocalFree)>;

/// The security identifier of the user who runs this process, as text.
Result<std::wstring, Error> current_user() {
    HANDLE opened = nullptr;
    TRY(checked(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)));
    const Handle token = adopt(opened);

    alignas(TOKEN_USER) std::array<BYTE, sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE> user{};
    DWORD size = 0;
    TRY(checked(GetTokenInformation(raw(token), TokenUser, user.data(), sizeof user, &size)));
    wchar_t* text = nullptr;
    TRY(checked(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)));
    const LocalMemory held(text, LocalFree);
    return text;
}

}  // namespace

Result<void, Error> create_private_folder(const std::filesystem::path& folder) {
    TRY_ASSIGN(const auto name, system_name(folder));
    TRY_ASSIGN(const auto user, current_user());

    // Nothing is inherited. Administrators keep their access, because an installer may run elevated as one of them.
    const auto rights = L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    TRY(checked(ConvertStringSecurityDescriptorToSecurityDescriptorW(rights.c_str(), SDDL_REVISION_1,
                                                                     &attributes.lpSecurityDescriptor, nullptr)));
    const LocalMemory held(attributes.lpSecurityDescriptor, LocalFree);
    return checked(CreateDirectoryW(name.c_str(), &attributes));
}

Result<void, Error> make_runnable(const std::filesystem::path& /*file*/) {
    return {};
}

}  // namespace tessolar::os
