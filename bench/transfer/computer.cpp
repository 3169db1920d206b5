/*
 * Keeps secrets in a map behind a mutex, and shuts a computer down in order.
 */
#include "transfer/computer.h"

namespace tessolar::bench {

Result<std::optional<std::string>> HeldCredentials::credential_read(const std::string& user) {
    const std::scoped_lock lock(mutex_);
    const auto found = secrets_.find(user);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
}

Result<> HeldCredentials::credential_write(const std::string& user, const std::string& secret) {
    const std::scoped_lock lock(mutex_);
    secrets_[user] = secret;
    return {};
}

Result<> HeldCredentials::credential_delete(const std::string& user) {
    const std::scoped_lock lock(mutex_);
    secrets_.erase(user);
    return {};
}

// Members are destroyed in reverse order, `collab` and `link` before `threads`, so the threads
// have to be joined here, while everything they use still exists.
Computer::~Computer() {
    engine.stop_engine();
    threads.stop_and_join();
}

}  // namespace tessolar::bench
