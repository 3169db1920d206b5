/*
 * Writes, queries and removes a login entry in the real registry, and checks both the command
 * under the Run key and the approval value that can disable it. The entry may land in the
 * machine's hive or the user's, so the checks look up which one holds the command. The fixture's
 * destructor deletes the value from both keys in both hives.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/random.h"
#include "base/support/results.h"
#include "os/login_entry.h"
#include "os/windows/registry.h"

namespace tessolar::test {
namespace {

using Approval = std::array<BYTE, 12>;

constexpr const wchar_t* run_key = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr const wchar_t* approval_key = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)";

/// The registry is the real one, so each test has an entry name of its own.
struct RunValue : testing::Test {
    ~RunValue() override {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            for (const auto* key : {run_key, approval_key}) RegDeleteKeyValueW(hive, key, wide_name.c_str());
        }
    }

    /// Which hive the entry went to depends on the rights of whoever runs the test.
    HKEY hive_of_entry() const { return command_in(HKEY_LOCAL_MACHINE) ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }
    std::optional<std::string> command_in(HKEY hive) const {
        return os::registry_text(hive, run_key, wide_name.c_str());
    }

    // Members are initialised in the order of declaration, and the two below are built from this
    // one.
    std::string name = "Tessolar-test-" + random_id();
    std::wstring wide_name = os::to_wide(name);
    std::unique_ptr<os::LoginEntry> entry =
        os::system_login_entry({name, to_path(R"(C:\Mes programmes é\t.exe)"), "--autostart"}, {});
};

TEST_F(RunValue, IsWrittenWithTheProgramQuotedAndIsRemovedFromBothHives) {
    EXPECT_FALSE(must(entry->login_entry_present()));
    // Removing an entry that does not exist must succeed.
    must(entry->remove_login_entry());

    must(entry->write_login_entry());
    EXPECT_TRUE(must(entry->login_entry_present()));
    EXPECT_EQ(command_in(hive_of_entry()), R"("C:\Mes programmes é\t.exe" --autostart)");

    // If the entry went to the machine's hive, both hives now hold one, and a single removal must
    // clear both. The size is in bytes: one wide character and its terminator make 4.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, run_key, wide_name.c_str(), REG_SZ, L"x", 4), ERROR_SUCCESS);
    must(entry->remove_login_entry());
    EXPECT_FALSE(must(entry->login_entry_present()));
    EXPECT_FALSE(command_in(HKEY_CURRENT_USER));
}

TEST_F(RunValue, CountsAsAbsentWhileDisabledAndIsApprovedAgainByWriting) {
    must(entry->write_login_entry());
    // With 3 as its first byte the approval marks the entry as disabled, though its command is
    // still there.
    Approval approval{3, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xDA, 0x01};
    DWORD size = sizeof approval;
    ASSERT_EQ(RegSetKeyValueW(hive_of_entry(), approval_key, wide_name.c_str(), REG_BINARY, approval.data(), size),
              ERROR_SUCCESS);
    EXPECT_FALSE(must(entry->login_entry_present()));

    must(entry->write_login_entry());
    EXPECT_TRUE(must(entry->login_entry_present()));
    // `size` still holds 12, the room in the array. If this read failed, the array would keep its
    // old bytes and the comparison below would fail.
    RegGetValueW(hive_of_entry(), approval_key, wide_name.c_str(), RRF_RT_REG_BINARY, nullptr, approval.data(), &size);
    // The braces set the first byte to 2 and the other eleven to zero, so writing must also clear
    // the rest of the old value.
    EXPECT_EQ(approval, Approval{2});
}

TEST_F(RunValue, RefusesAPathThatCannotBeQuoted) {
    // The quote inside this path would end the quoted program early and turn the rest into
    // arguments.
    EXPECT_FALSE(os::system_login_entry({name, L"C:\\a\" b.exe", "--autostart"}, {})->write_login_entry());
    EXPECT_FALSE(os::system_login_entry({name, L"", "--autostart"}, {})->write_login_entry());
    EXPECT_FALSE(must(entry->login_entry_present()));
}

}  // namespace
}  // namespace tessolar::test
