#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessolar::os {

/// The system's safe for secrets, with one entry for each user name. Callable from any thread.
/// A failure is the store's own description of it, and never holds a secret.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// Nothing when there is no such entry.
    [[nodiscard]] virtual Result<std::optional<std::string>> credential_read(const std::string& user) = 0;
    /// Creates the entry or replaces it.
    virtual Result<> credential_write(const std::string& user, const std::string& secret) = 0;
    /// An entry that does not exist counts as deleted.
    virtual Result<> credential_delete(const std::string& user) = 0;
};

/// The entries of `service` in the Credential Manager on Windows, in the Secret Service on Linux.
[[nodiscard]] std::unique_ptr<CredentialStore> system_credential_store(std::string_view service);

}  // namespace tessolar::os
