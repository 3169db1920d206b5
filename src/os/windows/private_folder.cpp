#include "os/private_folder.h"

#include "os/windows/win32.h"

// This needs what the header above declares.
#include <sddl.h>

#include <memory>

namespace tessolar::os {

namespace {

using LocalMemory = std::unique_ptr<void, decltype(&LocalFree)>;

/// The security identifier of the user who runs this process, as text.
Result<std::wstring, Error> current_user() {
    return user_of_process(GetCurrentProcess());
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
