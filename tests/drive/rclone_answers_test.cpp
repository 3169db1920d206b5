// The scripted rclone of the drive's tests stands in for the real one only while it answers as the real one does.
// Where rclone is installed, both are asked the same questions, through the program's own calls, and must agree.

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "drive/rclone/command.h"
#include "drive/rclone/remote_control.h"
#include "json/read.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/process.h"
#include "os/support/temp_folder.h"

namespace tessolar::drive {
namespace {

using namespace std::chrono_literals;
using test::must;

/// What the program learns of one rclone, each the same whichever answers.
struct Answers {
    bool obscures_anew = false;       ///< One password, obscured twice, gives two texts.
    bool obscured_is_base64 = false;  ///< In the URL-safe alphabet, without padding.
    std::string name_shape;           ///< The storage's name with its settings' part made "{…}".
    bool name_is_stable = false;      ///< Asked twice with one command, it gives one name.
    bool name_follows_password = false;
    std::string features_name;        ///< The name that "backend features" gives.
    bool cache_has_the_name = false;  ///< A running mount's cache folder is named as it was told.
    std::optional<std::uint64_t> uploads_waiting_at_start;

    bool operator==(const Answers&) const = default;
};

/// A storage that cannot be reached, which no question needs.
MountParams params_in(const Path& folder, std::string obscured, RcEndpoint rc) {
    return {.origin = "http://127.0.0.1:9",
            .user = "ada@example.test",
            .obscured_password = std::move(obscured),
            .mount_point = to_text(folder / "drive"),
            .cache_dir = folder / "cache",
            .rc = std::move(rc)};
}

std::string features_name(const Path& rclone, const os::Command& mount) {
    os::Command features{.program = rclone, .arguments = {"backend", "features", ":webdav:"}};
    features.withheld_prefixes = {"RCLONE_"};
    features.environment = mount.environment;
    const auto finished = must(os::run(std::move(features)));
    return must(json::parse(finished.output))["Name"].as_string().value_or("");
}

/// Starts the mount, and answers once its cache is there and its remote control answers; then quits it.
void ask_a_running_mount(const os::Command& mount, const MountParams& params, const std::string& name,
                         Answers& answers) {
    must(os::create_folders(to_path(params.mount_point)));
    const auto child = must(start_drive_program(mount));
    const auto files = params.cache_dir / "vfs";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        answers.uploads_waiting_at_start = uploads_waiting(params.rc);
        if (answers.uploads_waiting_at_start && os::exists(files)) break;
        std::this_thread::sleep_for(50ms);
    }
    const auto names = test::names_in(files);
    answers.cache_has_the_name = names == std::vector<std::string>{name};
    std::ignore = rc_call(params.rc, "core/quit", json::Object{});
    if (!child->wait_for(10s)) child->kill();
}

Answers ask(const Path& rclone, const Path& folder, bool mounts) {
    Answers answers;
    const auto obscured = must(rclone_obscure(rclone, "tsl_ada"));
    const auto again = must(rclone_obscure(rclone, "tsl_ada"));
    answers.obscures_anew = obscured != again;
    answers.obscured_is_base64 = std::regex_match(obscured, std::regex("[A-Za-z0-9_-]{20,}"));

    const auto params = params_in(folder, obscured, must(new_rc_endpoint()));
    const auto mount = rclone_mount_invocation(rclone, params);
    const auto name = rclone_remote_name(mount).value_or("");
    answers.name_shape = std::regex_replace(name, std::regex("\\{[A-Za-z0-9_-]{5}\\}$"), "{…}");
    answers.name_is_stable = rclone_remote_name(mount) == name;
    const auto other = rclone_mount_invocation(rclone, params_in(folder, again, params.rc));
    answers.name_follows_password = rclone_remote_name(other) != name;
    answers.features_name = features_name(rclone, mount);
    if (mounts) ask_a_running_mount(mount, params, name, answers);
    return answers;
}

/// The real rclone mounts only where FUSE may be opened. Opening it does not wait; reading would.
bool may_mount() {
    return os::FileReader::open("/dev/fuse").has_value();
}

TEST(ScriptedRclone, AnswersAsTheRealOneDoes) {
    const Path real = "/usr/bin/rclone";
    if (os::program_suffix == std::string_view(".exe") || !os::is_file(real)) GTEST_SKIP() << "no rclone here";

    test::TempFolder folder;
    const auto scripted = folder.path() / "scripted" / "rclone";
    must(os::create_folders(scripted.parent_path()));
    must(os::copy_file(test::built_program("drive_test_rclone"), scripted));
    must(os::write_file(scripted.parent_path() / "script", "mount serve"));

    const bool mounts = may_mount();
    const auto expected = ask(real, folder.path() / "real", mounts);
    EXPECT_EQ(ask(scripted, folder.path() / "scripted", mounts), expected);

    EXPECT_TRUE(expected.obscures_anew);
    EXPECT_TRUE(expected.obscured_is_base64);
    EXPECT_EQ(expected.name_shape, ":webdav{…}");
    EXPECT_TRUE(expected.name_is_stable);
    EXPECT_TRUE(expected.name_follows_password);
    EXPECT_EQ(expected.features_name, ":webdav") << "without the settings' part, which the cache's name has";
    if (mounts) {
        EXPECT_TRUE(expected.cache_has_the_name);
        EXPECT_EQ(expected.uploads_waiting_at_start, 0U);
    }
}

}  // namespace
}  // namespace tessolar::drive
