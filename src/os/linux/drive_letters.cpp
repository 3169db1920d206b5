#include "os/drive_letters.h"

#include <fcntl.h>
#include <mntent.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <optional>
#include <tuple>
#include <utility>

#include "base/stop.h"
#include "os/file_system.h"
#include "os/linux/posix.h"
#include "os/process.h"

namespace tessolar::os {
namespace {

/// The helper through which users mount and unmount.
std::optional<Path> find_fusermount() {
    for (const char* candidate : {"/usr/bin/fusermount3", "/bin/fusermount3"}) {
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

bool is_in_mount_table(const Path& folder) {
    // The folder itself cannot be resolved while its mount is stale.
    const auto parent = real_path(folder.parent_path());
    const std::unique_ptr<FILE, int (*)(FILE*)> table(::setmntent("/proc/self/mounts", "re"), ::endmntent);
    if (!parent || !table) return false;

    mntent entry{};
    std::array<char, std::size_t{4} * PATH_MAX> texts{};
    while (::getmntent_r(table.get(), &entry, texts.data(), texts.size()) != nullptr) {
        if (*parent / folder.filename() == entry.mnt_dir) return true;
    }
    return false;
}

/// A mount outlives a program that was killed. Opening asks that program, where `stat` may be answered from a cache.
bool has_lost_its_program(const Path& mount) {
    const Handle opened(::open(mount.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor(opened) == -1 && (errno == ENOTCONN || errno == ECONNABORTED);
}

void unmount(const Path& folder) {
    const StopScope also_at_exit({});
    Command command;
    command.program = find_fusermount().value_or(Path());
    command.arguments = {"-u", "-z", "--", folder.native()};
    std::ignore = run(std::move(command));
}

class FuseFolders final : public DriveLetters {
public:
    explicit FuseFolders(Path folder) : folder_(std::move(folder)) {}

    [[nodiscard]] bool driver_installed() const override {
        return ::access("/dev/fuse", R_OK | W_OK) == 0 && find_fusermount();
    }

    [[nodiscard]] Path root(char letter) const override { return folder_ / std::string{letter}; }
    [[nodiscard]] std::string mount_point(char letter) const override { return root(letter).native(); }

    /// A folder that holds files counts too: a mount would hide them.
    [[nodiscard]] bool in_use(char letter) const override {
        if (is_in_mount_table(root(letter))) return !has_lost_its_program(root(letter));
        const auto entries = list_folder(root(letter));
        return entries && !entries->empty();
    }

    [[nodiscard]] bool can_list(char letter) const override {
        return list_folder(root(letter)) && is_in_mount_table(root(letter));
    }

    Result<void, Error> prepare(char letter) override {
        release(letter);
        return create_folders(root(letter));
    }

    /// The folder goes too, so that nothing is saved into it in the belief that it is the drive.
    void release(char letter) override {
        if (is_in_mount_table(root(letter)) && has_lost_its_program(root(letter))) unmount(root(letter));
        std::ignore = remove_empty_folder(root(letter));
    }

private:
    Path folder_;
};

}  // namespace

std::unique_ptr<DriveLetters> system_drive_letters(const Places& places) {
    return std::make_unique<FuseFolders>(places.data / "drives");
}

}  // namespace tessolar::os
