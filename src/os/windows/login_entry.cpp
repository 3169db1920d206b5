#include "os/login_entry.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "os/windows/win32.h"

namespace tessolar::os {

namespace {

constexpr const wchar_t* run_key = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr const wchar_t* approval_key = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)";

/// An approval ends with the moment at which the user disabled the entry, or with zeros.
constexpr std::array<BYTE, 12> approved{2};
constexpr std::size_t moment_size = 8;

Result<> outcome_of(LSTATUS status) {
    if (status != ERROR_SUCCESS) return fail(error_from_code(static_cast<int>(status)).text);
    return {};
}

/// The entry is for all users where the process may write their hive, and else for the current one.
class RunValue final : public LoginEntry {
public:
    explicit RunValue(LoginCommand command) : command_(std::move(command)), name_(to_wide(command_.name)) {}

    Result<bool> login_entry_present() override {
        TRY_ASSIGN(const bool for_all_users, has_run_value(HKEY_LOCAL_MACHINE));
        TRY_ASSIGN(const bool for_this_user, has_run_value(HKEY_CURRENT_USER));
        return (for_all_users || for_this_user) && is_approved(HKEY_LOCAL_MACHINE) && is_approved(HKEY_CURRENT_USER);
    }

    Result<> write_login_entry() override {
        TRY_ASSIGN(const auto line, command_line());
        const LSTATUS for_all_users = write_run_value(HKEY_LOCAL_MACHINE, line);
        if (for_all_users == ERROR_ACCESS_DENIED) {
            TRY(outcome_of(write_run_value(HKEY_CURRENT_USER, line)));
            return approve(HKEY_CURRENT_USER);
        }
        TRY(outcome_of(for_all_users));
        return approve(HKEY_LOCAL_MACHINE);
    }

    Result<> remove_login_entry() override {
        const LSTATUS for_all_users = delete_run_value(HKEY_LOCAL_MACHINE);
        if (for_all_users != ERROR_ACCESS_DENIED) TRY(outcome_of(for_all_users));
        return outcome_of(delete_run_value(HKEY_CURRENT_USER));
    }

private:
    [[nodiscard]] Result<std::wstring> command_line() const {
        const std::wstring& program = command_.program.native();
        if (program.empty() || program.contains(L'"') || program.contains(L'\0')) {
            return fail("The program's path cannot be registered.");
        }
        return L'"' + program + L"\" " + to_wide(command_.argument);
    }

    [[nodiscard]] Result<bool> has_run_value(HKEY hive) const {
        const LSTATUS status = RegGetValueW(hive, run_key, name_.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr);
        if (status == ERROR_FILE_NOT_FOUND) return false;
        TRY(outcome_of(status));
        return true;
    }

    [[nodiscard]] bool is_approved(HKEY hive) const {
        std::array<BYTE, 256> value{};
        DWORD size = sizeof value;
        const LSTATUS status =
            RegGetValueW(hive, approval_key, name_.c_str(), RRF_RT_ANY, nullptr, value.data(), &size);
        if (status != ERROR_SUCCESS || size < moment_size) return true;
        return std::ranges::all_of(std::span(value).first(size).last(moment_size), [](BYTE byte) { return byte == 0; });
    }

    [[nodiscard]] LSTATUS write_run_value(HKEY hive, const std::wstring& line) const {
        const auto size = static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t));
        return RegSetKeyValueW(hive, run_key, name_.c_str(), REG_SZ, line.c_str(), size);
    }

    [[nodiscard]] LSTATUS delete_run_value(HKEY hive) const {
        const LSTATUS status = RegDeleteKeyValueW(hive, run_key, name_.c_str());
        return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
    }

    /// Windows makes the key when it first needs it; without it every entry counts as approved.
    Result<> approve(HKEY hive) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(hive, approval_key, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return {};
        const LSTATUS status = RegSetValueExW(key, name_.c_str(), 0, REG_BINARY, approved.data(), sizeof approved);
        RegCloseKey(key);
        return outcome_of(status);
    }

    LoginCommand command_;
    std::wstring name_;
};

}  // namespace

std::unique_ptr<LoginEntry> system_login_entry(LoginCommand command, const std::filesystem::path& /*config_home*/) {
    return std::make_unique<RunValue>(std::move(command));
}

}  // namespace tessolar::os
