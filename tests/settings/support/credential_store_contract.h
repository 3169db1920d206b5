#pragma once

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "os/credential_store.h"

namespace tessolar::test {

/// What every system's store has to do. It leaves the store as empty as it found it.
inline void expect_keeps_one_secret_for_each_user(os::CredentialStore& store) {
    EXPECT_EQ(must(store.credential_read("zoë@example.test")), std::nullopt);
    must(store.credential_delete("zoë@example.test"));

    must(store.credential_write("zoë@example.test", "tsl_first"));
    must(store.credential_write("ben@example.test", "tsl_ben"));
    must(store.credential_write("zoë@example.test", "tsl_second"));
    EXPECT_EQ(must(store.credential_read("zoë@example.test")), "tsl_second");

    must(store.credential_delete("zoë@example.test"));
    EXPECT_EQ(must(store.credential_read("zoë@example.test")), std::nullopt);
    EXPECT_EQ(must(store.credential_read("ben@example.test")), "tsl_ben");
    must(store.credential_delete("ben@example.test"));
}

}  // namespace tessolar::test
