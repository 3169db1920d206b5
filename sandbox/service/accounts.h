#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "sandbox/service/http.h"
#include "sandbox/service/model.h"

namespace tessolar::sandbox {

/// People, their computers and their browser sessions. May be used from any thread.
class Accounts {
public:
    explicit Accounts(std::string token_prefix) : token_prefix_(std::move(token_prefix)) {}

    /// A new account without a name is called by what stands before the "@".
    Account find_or_add(std::string_view email, std::string_view name = {});

    Device add_device(const Account& account);
    void revoke_device(std::string_view device_id);
    /// Throws a `Refusal` with 401 unless the request carries a device's Basic sign-in.
    [[nodiscard]] Device device_of(const Request& request) const;

    /// Gives the cookie, as "name=value".
    std::string add_session(const Account& account);
    /// The account of the request's cookie, else as `device_of`.
    [[nodiscard]] Account visitor_of(const Request& request) const;

private:
    std::string token_prefix_;
    mutable std::mutex mutex_;
    std::map<std::string, Account, std::less<>> accounts_;  ///< By e-mail address.
    std::map<std::string, Device> devices_;                 ///< By the value of their Authorization header.
    std::map<std::string, Account> sessions_;               ///< By cookie.
};

}  // namespace tessolar::sandbox
