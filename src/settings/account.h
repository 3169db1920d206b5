#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "os/credential_store.h"
#include "settings/store.h"

namespace tessolar::settings {

struct DeviceSignIn {
    std::string email;
    /// A secret: it goes into no file, log or error text.
    std::string token;

    bool operator==(const DeviceSignIn&) const = default;
};

/// What `Account::remove_rejected_sign_in` did.
struct RejectedSignIn {
    /// False when the sign-in stays: it has been replaced meanwhile, or the credential store cannot be read.
    bool removed = false;
    /// Whose sign-in was removed, if there was one.
    std::optional<std::string> email;
};

/// This computer's sign-in to the service: the e-mail address in the settings, the token in the credential store.
/// Callable from any thread.
class Account {
public:
    Account(Store& store, os::CredentialStore& credentials) : store_(store), credentials_(credentials) {}

    /// Nothing when signed out. Fails with the credential store's own text when that cannot be read.
    [[nodiscard]] Result<std::optional<DeviceSignIn>> load_sign_in() const;
    /// True unless the computer is known to be signed out: a credential store that fails signs nobody out.
    [[nodiscard]] bool counts_as_signed_in() const;

    /// Replaces any earlier sign-in. Answers whether the address or the token has changed.
    Result<bool> store_sign_in(const DeviceSignIn& sign_in, const std::string& device_id);

    /// Answers the address that was signed in, if any. The device id stays.
    Result<std::optional<std::string>> remove_sign_in();

    /// Removes the sign-in that the service has rejected, unless a newer one has been stored since. `token` is the
    /// one that was used, or nothing when there was none to use.
    Result<RejectedSignIn> remove_rejected_sign_in(const std::optional<std::string>& token);

private:
    Result<std::optional<std::string>> remove_sign_in_locked(Store::Edit& edit);

    Store& store_;
    os::CredentialStore& credentials_;
};

}  // namespace tessolar::settings
