/*
 * Holds the login entry as one flag, which writing sets and removing clears. Switches make queries
 * or changes fail with a fixed text, and a refused change leaves the flag as it was.
 */
#pragma once

#include <atomic>

#include "os/login_entry.h"

namespace tessolar::test {

class MemoryLoginEntry : public os::LoginEntry {
public:
    std::atomic<bool> present = false;
    std::atomic<bool> queries_fail = false;
    std::atomic<bool> changes_fail = false;

    Result<bool> login_entry_present() override {
        if (queries_fail) return fail("Access is denied.");
        return present.load();
    }
    Result<> write_login_entry() override { return change(true); }
    Result<> remove_login_entry() override { return change(false); }

private:
    Result<> change(bool wanted) {
        if (changes_fail) return fail("Access is denied.");
        present = wanted;
        return {};
    }
};

}  // namespace tessolar::test
