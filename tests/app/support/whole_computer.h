#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/modules.h"
#include "base/guarded.h"
#include "base/path.h"
#include "base/support/test_clock.h"
#include "desktop/support/fake_toolkit.h"
#include "desktop/support/recording_events.h"
#include "json/value.h"
#include "os/support/fake_drive_letters.h"
#include "os/support/fake_window_system.h"
#include "os/support/temp_folder.h"
#include "settings/support/memory_credential_store.h"
#include "settings/support/memory_login_entry.h"

namespace tessolar::test {

/// A whole computer: the real application in a folder of its own, with doubles for the user interface, the clock and
/// the system's stores. The test plays the web application and the user. Several can run side by side.
///
///     WholeComputer ada(service.origin());
///     ada.sign_in(device.account.email, device.token);
///     ada.start();
///     const auto answer = must(ada.invoke("collab_share", json::Object{{"projectId", id}}));
class WholeComputer {
    TempFolder folder_;

public:
    /// Nothing answers at the default origin.
    explicit WholeComputer(std::string web_app_origin = "https://127.0.0.1:1");
    ~WholeComputer();

    // What the application is built on. Change these before `start`; the doubles may be steered at any time.
    config::Config config;
    os::Places places;
    app::Launch launch;
    TestClock clock;
    MemoryCredentialStore credentials;
    MemoryLoginEntry login_entry;
    FakeWindowSystem windows;
    /// What Live's process watcher finds running: none of the machine's own programs.
    Guarded<std::vector<std::string>> running_programs;
    FakeDriveLetters drive_letters{folder_ / "drives"};
    FakeToolkit ui;

    /// Every "collab://" event that the web application has heard. Those of a command are there when it has answered.
    RecordingEvents events;

    /// Stores a sign-in as an earlier run would have. While the application runs, invoke "save_device_token".
    void sign_in(const std::string& email = "ada@example.test", const std::string& token = "tsl_ada");

    /// Starts the application with all its background work, and throws when that fails. It may be started again
    /// after `stop`, and finds its files and its sign-in.
    void start();
    Result<> try_start();
    /// Only the first step of `try_start`: the application is built and has opened its main window.
    Result<> open_window();
    app::Afterwards stop();

    /// Invokes a command as the web application does, and waits for the answer or the user text.
    Result<json::Value> invoke(std::string_view command, const json::Value& arguments = json::Object{});
    /// The same without waiting. The answer is the JSON text as the page gets it.
    [[nodiscard]] std::future<commands::Answer> begin_invoke(std::string_view command,
                                                             const json::Value& arguments = json::Object{});
    /// For callers and arguments that the web application would not send.
    [[nodiscard]] std::future<commands::Answer> begin_invoke_as(const app::Caller& caller, std::string_view command,
                                                                std::string_view arguments);
    [[nodiscard]] app::Caller web_app() const;

    /// Runs `action(application)` on the main thread, as the toolkit would, and gives what it returns.
    template <class Action>
    auto on_main(Action action) {
        return ui.loop.call([&] { return action(*application_); });
    }
    [[nodiscard]] app::Modules& modules() { return application_->modules(); }

    void choose_in_tray(std::string_view id);
    /// The menu once everything posted so far has run.
    [[nodiscard]] desktop::TrayMenu tray_menu();
    /// The text of one of its items; empty when the item is not there.
    [[nodiscard]] std::string tray_text(std::string_view id);
    /// The route that the main window was last sent to, once everything posted so far has run.
    [[nodiscard]] std::string route();

    [[nodiscard]] const Path& folder() const { return folder_.path(); }

private:
    std::optional<monitoring::CrashReports> crash_reports_;
    std::unique_ptr<app::Application> application_;
};

}  // namespace tessolar::test
