#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/caller.h"
#include "app/platform.h"
#include "app/start_up.h"
#include "base/result.h"
#include "commands/answer.h"
#include "desktop/toolkit.h"

namespace tessolar::app {

struct Modules;

/// What the process is to do once the application has shut down.
enum class Afterwards {
    exit,
    /// Start the program again, without arguments, once it no longer counts as the running instance.
    restart,
};

/// The whole program but for its looks: owns every module, wires them, and decides what the toolkit's news means.
///
/// Every member is called on the main thread, in this order: `setup_app` once the event loop can take tasks,
/// `finish_setup` once the main window shows the web application, any of the others while it runs, and `on_exit` when
/// it has ended. `finish_setup` may come later than some of the others, or not at all when the program ends first.
class Application {
public:
    Application(const Platform& platform, const desktop::Toolkit& toolkit);
    /// Calls `on_exit` if nobody has.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Opens the main window. A failure is fatal.
    Result<> setup_app();
    /// Builds the tray and starts the background work: what the user does not wait for comes after the page.
    /// A failure is fatal.
    Result<> finish_setup();
    /// Stops the drive, the set engine and every thread, and gives crash reports 2 s to leave.
    Afterwards on_exit();

    /// Runs a command for a page, if that page may. `arguments` is the text of a JSON object. `respond` is called
    /// once, on the main thread, possibly inside this call; never after `on_exit`.
    void invoke(const Caller& caller, std::string_view command, std::string_view arguments,
                const commands::Responder& respond);
    /// Has `listener` called on the main thread with the payload of each `event`, if the page may listen.
    Result<ListenerId> listen(const Caller& caller, std::string event, Listener listener);
    Result<> unlisten(const Caller& caller, ListenerId id);
    /// The document is gone: its listeners are dropped.
    void forget_document(std::string_view document);

    /// Whether the main window may go to `url`. A web address that it may not go to opens in the browser instead.
    [[nodiscard]] bool on_main_navigation(const std::string& url);
    /// The main window's page wants a new window. It never gets one; a web address opens in the browser.
    void on_main_new_window(const std::string& url);
    /// The user closes the main window. The toolkit refuses that, and the window is hidden instead.
    void on_main_close_request();

    /// A tray menu item has been chosen.
    void on_tray_menu(std::string_view id);
    void on_tray_left_click();

    /// The program has been started again with these arguments, the program's path first. False when this one is on
    /// its way out and leaves them to the next.
    bool on_second_start(std::span<const std::string> arguments);

    /// For tests, which look behind the commands.
    [[nodiscard]] Modules& modules() { return *modules_; }

private:
    std::unique_ptr<Modules> modules_;
    /// From `setup_app` until `finish_setup`.
    std::optional<StartValues> unfinished_start_;
};

}  // namespace tessolar::app
