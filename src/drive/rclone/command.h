#pragma once

// How rclone is called. Secrets reach it through its input or its environment, never on a command line, which every
// user of the computer can read.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"
#include "base/result.h"
#include "drive/rclone/remote_control.h"
#include "os/process.h"

namespace tessolar::drive {

struct MountParams {
    std::string origin;
    std::string user;
    std::string obscured_password;
    std::string mount_point;
    Path cache_dir;
    RcEndpoint rc;
    /// One more certificate authority to trust, or empty. Only the sandbox has one.
    Path extra_authority{};
};

/// Where rclone belongs. Whether it is there shows when it is started.
Result<Path> find_rclone_exe(const Path& program_folder);

/// The form in which rclone takes a password. It is another one every time.
Result<std::string> rclone_obscure(const Path& rclone, std::string_view password);

[[nodiscard]] os::Command rclone_mount_invocation(const Path& rclone, const MountParams& params);

/// The name by which rclone will know the storage of this mount, such as ":webdav{sZPjI}", if it tells. It names the
/// mount's cache folders, and depends on the storage's settings, the obscured password among them. Asks no network.
[[nodiscard]] std::optional<std::string> rclone_remote_name(const os::Command& mount);

/// `os::Child::start`, failing with a user text.
Result<std::unique_ptr<os::Child>> start_drive_program(const os::Command& command);

}  // namespace tessolar::drive
