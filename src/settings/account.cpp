/*
 * Keeps a sign-in in two places that cannot change in one step: the address in the settings, the
 * token in the credential store under that address. Each change holds a `Store::Edit` throughout,
 * so changes made through one store run one after another.
 */
#include "settings/account.h"

#include <tuple>
#include <utility>

namespace tessolar::settings {

namespace {

constexpr const char* not_removed = "Could not remove the sign-in from this computer.";

}  // namespace

Result<std::optional<DeviceSignIn>> Account::load_sign_in() const {
    auto email = store_.load_settings().email;
    if (!email) return std::nullopt;
    TRY_ASSIGN(auto token, credentials_.credential_read(*email));
    if (!token) return std::nullopt;
    return DeviceSignIn{std::move(*email), std::move(*token)};
}

bool Account::counts_as_signed_in() const {
    const auto sign_in = load_sign_in();
    return !sign_in || sign_in->has_value();
}

Result<bool> Account::store_sign_in(const DeviceSignIn& sign_in, const std::string& device_id) {
    TRY_ASSIGN(auto edit, store_.edit());
    // A token that cannot be read counts as none, so the answer below is then "changed".
    const auto previous_token = credentials_.credential_read(sign_in.email).value_or(std::nullopt);
    if (!credentials_.credential_write(sign_in.email, sign_in.token)) {
        return fail("Could not store the sign-in on this computer.");
    }

    // The token is already written here, so the settings never name a new address before its token
    // exists.
    const auto previous_email = std::exchange(edit.settings.email, sign_in.email);
    edit.settings.device_id = device_id;
    TRY(edit.save());

    // With the same address, the deletion below would remove the token just written.
    if (previous_email == sign_in.email) return previous_token != sign_in.token;
    // An entry that stays behind is never read again.
    if (previous_email) std::ignore = credentials_.credential_delete(*previous_email);
    return true;
}

Result<std::optional<std::string>> Account::remove_sign_in() {
    auto edit = store_.edit();
    if (!edit) return fail(not_removed);
    return remove_sign_in_locked(*edit);
}

Result<RejectedSignIn> Account::remove_rejected_sign_in(const std::optional<std::string>& token) {
    auto edit = store_.edit();
    if (!edit) return fail(not_removed);

    if (const auto& email = edit->settings.email) {
        const auto stored = credentials_.credential_read(*email);
        // An address whose token is gone passes this check and is removed. With `token` empty, any
        // stored token counts as newer and stays.
        if (!stored || (stored->has_value() && *stored != token)) return RejectedSignIn{};
    }
    TRY_ASSIGN(auto email, remove_sign_in_locked(*edit));
    return RejectedSignIn{.removed = true, .email = std::move(email)};
}

Result<std::optional<std::string>> Account::remove_sign_in_locked(Store::Edit& edit) {
    auto email = std::exchange(edit.settings.email, std::nullopt);
    // The token goes first: if that fails, nothing is saved and the sign-in stays whole.
    if (email && !(credentials_.credential_delete(*email) && edit.save())) return fail(not_removed);
    return email;
}

}  // namespace tessolar::settings
