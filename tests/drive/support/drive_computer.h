#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/support/test_clock.h"
#include "base/threads.h"
#include "desktop/support/recording_dialogs.h"
#include "desktop/support/recording_opener.h"
#include "desktop/support/recording_pages.h"
#include "desktop/support/recording_tray_texts.h"
#include "drive/drive.h"
#include "os/support/fake_drive_letters.h"
#include "os/support/temp_folder.h"
#include "settings/support/memory_credential_store.h"
#include "settings/support/memory_login_entry.h"

namespace tessolar::test {

/// The drive of one computer, with a scripted stand-in for rclone in its program folder. Sleeps are held: the test
/// moves the clock.
class DriveComputer {
    TempFolder folder_;

public:
    DriveComputer();
    ~DriveComputer();

    TestClock clock;
    Threads threads;
    config::Config config{.web_app_origin = "https://127.0.0.1:1"};
    os::Places places;
    FakeDriveLetters letters{folder_.path() / "drives"};
    settings::Store settings{places.config};
    MemoryCredentialStore credentials;
    settings::Account account{settings, credentials};
    MemoryLoginEntry login_entry;
    settings::StartAtLogin start_at_login{settings, login_entry};
    RecordingTrayTexts tray;
    RecordingDialogs dialogs;
    RecordingPages pages;
    RecordingOpener opener;
    drive::Drive drive{config,  places,         clock, threads, letters, settings,
                       account, start_at_login, tray,  dialogs, pages,   opener};

    void sign_in(const std::string& email = "ada@example.test", const std::string& token = "tsl_ada");
    /// Lines of the stand-in's "script"; see its source.
    void script(const std::string& text);
    /// Lets a run that waits for it end.
    void tell_to_exit();

    /// Moves the clock on in steps of the drive's poll until the condition holds; false if it never does.
    [[nodiscard]] bool advance_until(const std::function<bool()>& condition);

    /// Each run of the stand-in: its arguments, environment and process id, an "arg …", "env …" or "pid …" line each.
    [[nodiscard]] std::vector<std::vector<std::string>> runs() const;
    /// Those whose first argument was this, such as "mount".
    [[nodiscard]] std::vector<std::vector<std::string>> runs_of(std::string_view command) const;
    [[nodiscard]] std::vector<std::vector<std::string>> mounts() const { return runs_of("mount"); }
    /// A file as the stand-in has uploaded it.
    [[nodiscard]] std::optional<std::string> uploaded(const Path& file) const;
    /// What the stand-in's remote control was told, one "PATH BODY" each.
    [[nodiscard]] std::vector<std::string> orders() const;

    [[nodiscard]] Path pid_file() const { return places.data / "rclone.pid"; }
    [[nodiscard]] drive::MountState state() const { return drive.manager.mount_state(); }

private:
    /// The newest run that the drive started has not yet noted itself, or is neither settled nor ended.
    [[nodiscard]] bool a_run_is_on_its_way();

    std::set<std::string> ended_runs_;
};

}  // namespace tessolar::test
