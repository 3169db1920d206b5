#include "os/drive_letters.h"

#include <utility>

#include "os/file_system.h"
#include "os/windows/registry.h"

namespace tessolar::os {
namespace {

class WindowsDriveLetters final : public DriveLetters {
public:
    explicit WindowsDriveLetters(Path program_files_x86) : program_files_x86_(std::move(program_files_x86)) {}

    [[nodiscard]] bool driver_installed() const override { return is_file(winfsp_folder() / "bin" / "winfsp-x64.dll"); }

    [[nodiscard]] Path root(char letter) const override { return to_path(mount_point(letter) + '\\'); }
    [[nodiscard]] std::string mount_point(char letter) const override { return {letter, ':'}; }

    [[nodiscard]] bool in_use(char letter) const override { return file_info(root(letter)).has_value(); }
    [[nodiscard]] bool can_list(char letter) const override { return list_folder(root(letter)).has_value(); }

    // WinFsp makes the letter, and takes it away when the program ends, however it does.
    Result<void, Error> prepare(char /*letter*/) override { return {}; }
    void release(char /*letter*/) override {}

private:
    [[nodiscard]] Path winfsp_folder() const {
        const auto noted = registry_text(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WinFsp", L"InstallDir", RRF_SUBKEY_WOW6432KEY);
        return noted ? to_path(*noted) : program_files_x86_ / "WinFsp";
    }

    Path program_files_x86_;
};

}  // namespace

std::unique_ptr<DriveLetters> system_drive_letters(const Places& places) {
    return std::make_unique<WindowsDriveLetters>(places.program_files_x86);
}

}  // namespace tessolar::os
