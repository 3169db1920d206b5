/*
 * Keeps accounts, devices and sessions in maps behind one mutex and hands out copies. Devices and
 * sessions are stored under the text that a request will carry, so signing in is a lookup of a
 * header.
 */
#include "sandbox/service/accounts.h"

#include "sandbox/common/crypto.h"

namespace tessolar::sandbox {

Account Accounts::find_or_add(std::string_view email, std::string_view name) {
    const auto at = email.find('@');
    if (at == std::string_view::npos) throw bad_request("That is not an e-mail address.");

    const std::scoped_lock lock(mutex_);
    constexpr int hue_step = 137;  // Keeps neighbours far apart on the colour wheel.
    // The account is prepared before it is known to be new. The fourth one gets "user-4" and hue 3
    // * 137 % 360 = 51.
    const Account account{.id = "user-" + std::to_string(accounts_.size() + 1),
                          .email = std::string(email),
                          .name = std::string(name.empty() ? email.substr(0, at) : name),
                          .hue = static_cast<int>(accounts_.size()) * hue_step % 360};
    // For a known address `try_emplace` changes nothing, so the first name stays and the new one
    // is ignored.
    return accounts_.try_emplace(account.email, account).first->second;
}

Device Accounts::add_device(const Account& account) {
    Device device{.account = account, .id = "device-" + random_hex(6), .token = token_prefix_ + random_hex(20)};
    const std::scoped_lock lock(mutex_);
    // The key is the whole Authorization header that the client will send, with the address as
    // user and the token as password.
    devices_.emplace("Basic " + to_base64(account.email + ':' + device.token), device);
    return device;
}

void Accounts::revoke_device(std::string_view device_id) {
    const std::scoped_lock lock(mutex_);
    if (std::erase_if(devices_, [&](const auto& entry) { return entry.second.id == device_id; }) == 0) {
        throw not_found("There is no such device.");
    }
}

Device Accounts::device_of(const Request& request) const {
    const std::scoped_lock lock(mutex_);
    const auto found = devices_.find(request.header("authorization"));
    if (found == devices_.end()) throw Refusal(401, "unauthorized", "Sign in to Tessolar on this computer again.");
    return found->second;
}

std::string Accounts::add_session(const Account& account) {
    const std::scoped_lock lock(mutex_);
    return sessions_.emplace("session=" + random_hex(16), account).first->first;
}

Account Accounts::visitor_of(const Request& request) const {
    const auto cookies = request.header("cookie");
    {
        const std::scoped_lock lock(mutex_);
        for (const auto& [cookie, account] : sessions_) {
            // The header may hold several cookies, so the session is looked for within it.
            if (cookies.contains(cookie)) return account;
        }
    }
    // The lock above has to be released by now: `device_of` takes the same mutex, which is not
    // recursive.
    return device_of(request).account;
}

}  // namespace tessolar::sandbox
