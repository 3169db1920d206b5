/*
 * Keeps secrets in a map under a mutex, so that tests can use a credential store without touching
 * the system's. Atomic switches make reads, writes or deletions fail with one fixed text, and a
 * counter tells how often a read was tried. The switches are tested before the lock is taken, and
 * a failing call leaves the map as it was.
 */
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "os/credential_store.h"

namespace tessolar::test {

class MemoryCredentialStore : public os::CredentialStore {
public:
    /// What a failing call answers.
    static constexpr const char* failure = "Platform secure storage failure: Windows error code 5";

    std::atomic<bool> reads_fail = false;
    std::atomic<bool> writes_fail = false;
    std::atomic<bool> deletes_fail = false;
    std::atomic<int> reads = 0;

    /// The secrets by user name.
    [[nodiscard]] std::map<std::string, std::string> entries() const {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }

    Result<std::optional<std::string>> credential_read(const std::string& user) override {
        // Counted before the switch is tested, so a failing read counts too.
        ++reads;
        if (reads_fail) return fail(failure);
        const std::scoped_lock lock(mutex_);
        const auto entry = entries_.find(user);
        // An unknown user is a success without a value, which keeps it apart from a failed read.
        if (entry == entries_.end()) return std::nullopt;
        return entry->second;
    }

    Result<> credential_write(const std::string& user, const std::string& secret) override {
        if (writes_fail) return fail(failure);
        const std::scoped_lock lock(mutex_);
        entries_[user] = secret;
        return {};
    }

    Result<> credential_delete(const std::string& user) override {
        if (deletes_fail) return fail(failure);
        const std::scoped_lock lock(mutex_);
        entries_.erase(user);
        return {};
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> entries_;
};

}  // namespace tessolar::test
