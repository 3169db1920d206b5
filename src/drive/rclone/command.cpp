/*
 * Builds the commands with which rclone is run, and starts them. Each command begins in
 * `drive_program_command`, so none of them sees the user's own RCLONE_ variables. Short questions
 * run to their end through `answer_of`, while the mount is only described here and is started by
 * whoever holds the command, through `start_drive_program`. `rclone_remote_name` borrows the
 * environment of a finished mount command, so that command has to be built first.
 */
#include "drive/rclone/command.h"

#include <utility>
#include <vector>

#include "base/text.h"
#include "base/unicode.h"
#include "config/config.h"
#include "json/read.h"

namespace tessolar::drive {

namespace {

/// A storage that is described by the environment alone.
constexpr const char* remote = ":webdav:";

/// The user's own settings for rclone must not change what it does for us.
os::Command drive_program_command(const Path& rclone, std::vector<std::string> arguments) {
    os::Command command;
    command.program = rclone;
    command.arguments = std::move(arguments);
    command.withheld_prefixes = {"RCLONE_"};
    return command;
}

/// Runs a short command to its end. What it printed counts only when it succeeded.
Result<std::string> answer_of(os::Command command, std::string_view input = {}) {
    // Both ends have to be pipes before the start, since `finish` writes the input to the one and
    // collects the answer from the other.
    command.input = command.output = os::Stream::pipe;
    TRY_ASSIGN(const auto child, start_drive_program(command));
    const auto finished = child->finish(input);
    if (!finished) return fail(finished.error().text);
    // A failed exit code gives an empty text and not an error, so callers have to take an empty
    // answer as a refusal.
    return finished->exit_code == 0 ? std::string(trim(to_valid_utf8(finished->output))) : "";
}

}  // namespace

Result<Path> find_rclone_exe(const Path& program_folder) {
    if (program_folder.empty()) return fail("The app folder was not found.");
    return program_folder / formatted("rclone{}", os::program_suffix);
}

Result<std::string> rclone_obscure(const Path& rclone, std::string_view password) {
    // The "-" makes rclone read the password from its standard input, which keeps it out of the
    // arguments.
    TRY_ASSIGN(auto obscured, answer_of(drive_program_command(rclone, {"obscure", "-"}), password));
    if (obscured.empty()) return fail("The drive program did not accept the sign-in.");
    return obscured;
}

// The storage in the arguments carries no settings: rclone takes its address, user and password
// from the RCLONE_WEBDAV_ variables. An origin with a final slash gives the same address as one
// without.
os::Command rclone_mount_invocation(const Path& rclone, const MountParams& params) {
    // clang-format off
    auto command = drive_program_command(rclone, {
        "mount", remote, params.mount_point,
        "--vfs-cache-mode", "full",
        "--vfs-cache-max-size", "5G",
        "--cache-dir", to_text(params.cache_dir),
        "--dir-cache-time", "60s",
        "--vfs-write-back", "1s",
        "--volname", std::string(config::app_name),
        "--rc",
        "--rc-addr", formatted("127.0.0.1:{}", params.rc.port),
    });
    // clang-format on
    command.environment = {
        {"RCLONE_WEBDAV_URL", formatted("{}/drive/dav/files/me", trim_end(params.origin, "/"))},
        {"RCLONE_WEBDAV_VENDOR", "nextcloud"},
        {"RCLONE_WEBDAV_NEXTCLOUD_CHUNK_SIZE", "4Mi"},
        {"RCLONE_WEBDAV_USER", params.user},
        {"RCLONE_WEBDAV_PASS", params.obscured_password},
        {"RCLONE_RC_USER", rc_user},
        {"RCLONE_RC_PASS", params.rc.password},
    };
    if (!params.extra_authority.empty()) {
        command.environment.push_back({"RCLONE_CA_CERT", to_text(params.extra_authority)});
    }
    // Someone has to keep reading this pipe while the drive runs, as `DriveProcess` does; once it
    // is full, rclone would block on its next message.
    command.errors = os::Stream::pipe;
    command.cleans_up = true;
    return command;
}

std::optional<std::string> rclone_remote_name(const os::Command& mount) {
    // "backend features" would name the storage without the part that the settings add, which the cache's name has.
    auto question =
        drive_program_command(mount.program, {"rc", "--loopback", "operations/fsinfo", formatted("fs={}", remote)});
    // The name depends on the storage's settings, so the question needs the very variables that
    // the mount gets.
    question.environment = mount.environment;
    // A failed start, a failed exit code and an answer that is not JSON all end as no name.
    const auto info = json::parse(answer_of(std::move(question)).value_or(""));
    auto name = info ? (*info)["Name"].as_string() : std::nullopt;
    if (name && name->empty()) return std::nullopt;
    return name;
}

Result<std::unique_ptr<os::Child>> start_drive_program(const os::Command& command) {
    auto child = os::Child::start(command);
    if (child) return *std::move(child);

    const auto& [kind, text] = child.error();
    if (kind == os::Error::Kind::no_job) return fail(text);
    if (kind == os::Error::Kind::not_attached) return fail("Could not attach the drive program to the app.");
    return fail("The drive program could not start ({}).", text);
}

}  // namespace tessolar::drive
