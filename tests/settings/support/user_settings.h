#pragma once

#include <filesystem>
#include <string>

#include "settings/account.h"
#include "settings/start_at_login.h"
#include "settings/store.h"
#include "settings/support/memory_credential_store.h"
#include "settings/support/memory_login_entry.h"

namespace tessolar::test {

/// One user's settings in a real folder, with the system's stores in memory. It starts signed out.
struct UserSettings {
    explicit UserSettings(const std::filesystem::path& config_dir) : store(config_dir) {}

    void sign_in(const std::string& email = "ada@example.test", const std::string& token = "tsl_ada") {
        account.store_sign_in({email, token}, "device-1").value();
    }

    MemoryCredentialStore credentials;
    MemoryLoginEntry login_entry;
    settings::Store store;
    settings::Account account{store, credentials};
    settings::StartAtLogin start_at_login{store, login_entry};
};

/// The same, signed in from the start.
struct SignedIn : UserSettings {
    SignedIn(const std::filesystem::path& config_dir, const std::string& email, const std::string& token)
        : UserSettings(config_dir) {
        sign_in(email, token);
    }
};

}  // namespace tessolar::test
