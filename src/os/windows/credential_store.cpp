#include "os/credential_store.h"

#include "os/windows/win32.h"

// This needs what the header above declares.
#include <wincred.h>

#include <cstring>

#include "base/unicode.h"

namespace tessolar::os {

namespace {

constexpr std::size_t longest_user_name = 513;

std::string error_name(DWORD code) {
    switch (code) {
        case ERROR_BAD_USERNAME: return "Windows ERROR_BAD_USERNAME";
        case ERROR_INVALID_FLAGS: return "Windows ERROR_INVALID_FLAGS";
        case ERROR_INVALID_PARAMETER: return "Windows ERROR_INVALID_PARAMETER";
        default: return formatted("Windows error code {}", code);
    }
}

std::unexpected<std::string> store_failure(DWORD code) {
    if (code == ERROR_NO_SUCH_LOGON_SESSION) {
        return fail("Couldn't access platform secure storage: {}", "Windows ERROR_NO_SUCH_LOGON_SESSION");
    }
    return fail("Platform secure storage failure: {}", error_name(code));
}

/// A secret is stored as UTF-16 without a terminating zero.
Result<std::string> decode_secret(const CREDENTIALW& credential) {
    std::u16string units(credential.CredentialBlobSize / sizeof(char16_t), u'\0');
    if (!units.empty()) std::memcpy(units.data(), credential.CredentialBlob, units.size() * sizeof(char16_t));
    auto secret = from_utf16(units);
    if (credential.CredentialBlobSize % sizeof(char16_t) != 0 || to_utf16(secret) != units) {
        return fail("Data is not UTF-8 encoded");
    }
    return secret;
}

/// Generic credentials in the form that earlier installations have written.
class CredentialManager final : public CredentialStore {
public:
    explicit CredentialManager(std::string_view service) : service_(service) {}

    Result<std::optional<std::string>> credential_read(const std::string& user) override {
        TRY_ASSIGN(const auto target, credential_entry(user));
        CREDENTIALW* found = nullptr;
        if (CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &found) == FALSE) {
            const DWORD code = GetLastError();
            if (code == ERROR_NOT_FOUND) return std::nullopt;
            return store_failure(code);
        }
        const std::unique_ptr<CREDENTIALW, decltype(&CredFree)> credential(found, CredFree);
        TRY_ASSIGN(auto secret, decode_secret(*credential));
        return secret;
    }

    Result<> credential_write(const std::string& user, const std::string& secret) override {
        TRY_ASSIGN(auto target, credential_entry(user));
        auto user_name = to_wide(user);
        auto units = to_utf16(secret);

        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.UserName = user_name.data();
        credential.CredentialBlob = reinterpret_cast<BYTE*>(units.data());
        credential.CredentialBlobSize = static_cast<DWORD>(units.size() * sizeof(char16_t));
        credential.Persist = CRED_PERSIST_ENTERPRISE;
        if (CredWriteW(&credential, 0) == FALSE) return store_failure(GetLastError());
        return {};
    }

    Result<> credential_delete(const std::string& user) override {
        TRY_ASSIGN(const auto target, credential_entry(user));
        if (CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) != FALSE) return {};
        const DWORD code = GetLastError();
        if (code != ERROR_NOT_FOUND) return store_failure(code);
        return {};
    }

private:
    /// The target name of the user's entry.
    [[nodiscard]] Result<std::wstring> credential_entry(const std::string& user) const {
        if (user.size() > longest_user_name) {
            return fail("Attribute '{}' is longer than platform limit of {} chars", "user", longest_user_name);
        }
        // Windows would end the target name at the zero, which could make it another entry's, or another program's.
        if (user.contains('\0')) return store_failure(ERROR_BAD_USERNAME);
        return to_wide(formatted("{}.{}", user, service_));
    }

    std::string service_;
};

}  // namespace

std::unique_ptr<CredentialStore> system_credential_store(std::string_view service) {
    return std::make_unique<CredentialManager>(service);
}

}  // namespace tessolar::os
