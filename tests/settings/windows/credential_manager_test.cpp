/*
 * Runs the system's credential store against the real Windows Credential Manager, and reads and
 * writes the same entries directly through Win32 to check their stored form. An entry's target
 * name is the user, a dot and the service, and its secret is UTF-16 without a terminator. The
 * fixture's destructor deletes the entry under `target`, also after a failed test.
 */
#include "os/windows/win32.h"

// This needs what the header above declares.
#include <wincred.h>

#include "base/random.h"
#include "settings/support/credential_store_contract.h"

namespace tessolar::test {
namespace {

using namespace std::string_literals;

/// The store is the user's real one, so each test has a service name of its own.
struct CredentialManager : testing::Test {
    ~CredentialManager() override { CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0); }

    // The parameter is a copy because CREDENTIALW takes pointers to mutable data. The size is
    // passed in bytes, so zeros inside the blob are stored too.
    void write_as_an_earlier_installation(std::string blob) {
        std::wstring user = L"ada@example.test";
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.UserName = user.data();
        credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
        credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
        credential.Persist = CRED_PERSIST_ENTERPRISE;
        ASSERT_TRUE(CredWriteW(&credential, 0));
    }

    std::string service = "Tessolar-test-" + random_id();
    std::wstring target = os::to_wide("ada@example.test." + service);
    std::unique_ptr<os::CredentialStore> store = os::system_credential_store(service);
};

TEST_F(CredentialManager, KeepsOneSecretForEachUser) {
    expect_keeps_one_secret_for_each_user(*store);
}

TEST_F(CredentialManager, SharesItsFormWithEarlierInstallations) {
    // The `s` suffix keeps the zeros: these 8 bytes are four UTF-16 units, "tsl_".
    write_as_an_earlier_installation("t\0s\0l\0_\0"s);
    EXPECT_EQ(must(store->credential_read("ada@example.test")), "tsl_");

    must(store->credential_write("ada@example.test", "ab"));
    CREDENTIALW* found = nullptr;
    ASSERT_TRUE(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &found));
    EXPECT_STREQ(found->UserName, L"ada@example.test");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(found->CredentialBlob), found->CredentialBlobSize), "a\0b\0"s);
    EXPECT_EQ(found->Persist, DWORD{CRED_PERSIST_ENTERPRISE});
    CredFree(found);
}

TEST_F(CredentialManager, RefusesWhatItCannotRepresent) {
    // The first blob has 3 bytes, which is no whole number of UTF-16 units. The second is the
    // single unit 0xD800, half of a surrogate pair.
    for (const auto& blob : {"a\0b"s, "\x00\xD8"s}) {
        write_as_an_earlier_installation(blob);
        EXPECT_EQ(failure_of(store->credential_read("ada@example.test")), "Data is not UTF-8 encoded");
    }
    // 514 is one character over the limit.
    EXPECT_EQ(failure_of(store->credential_write(std::string(514, 'a'), "tsl_")),
              "Attribute 'user' is longer than platform limit of 513 chars");

    // Windows ends a target name at a zero, so this one would be Ada's entry.
    write_as_an_earlier_installation("t\0s\0l\0_\0"s);
    const auto cut_short = "ada@example.test." + service + '\0' + "x";
    EXPECT_FALSE(store->credential_read(cut_short));
    EXPECT_FALSE(store->credential_write(cut_short, "tsl_other"));
    EXPECT_FALSE(store->credential_delete(cut_short));
    // None of the refused calls has changed or removed Ada's entry.
    EXPECT_EQ(must(store->credential_read("ada@example.test")), "tsl_");
}

}  // namespace
}  // namespace tessolar::test
