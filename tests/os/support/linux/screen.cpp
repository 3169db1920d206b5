/*
 * Starts a virtual X server and a window manager on it, and points DISPLAY at that server for as
 * long as the screen lives. The members start in the order in which they are declared, each
 * needing the ones before it.
 */
#include "os/support/screen.h"

#include "base/support/eventually.h"
#include "base/support/results.h"
#include "os/file_system.h"
#include "os/process.h"
#include "os/support/scoped_variable.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

struct Screen {
    Screen() {
        // Windows that appear while the window manager is still starting may never be managed.
        const auto is_managed = [&] { return os::exists(home / "started"); };
        if (!eventually(is_managed)) throw std::runtime_error("the test's desktop did not start");
    }
    ~Screen() {
        // A server that is killed leaves its socket behind.
        server->ask_to_end();
        server->wait();
    }

    TempFolder home;
    std::unique_ptr<os::Child> server = must(os::Child::start({
        .program = "/usr/bin/Xvfb",
        .arguments = {"-displayfd", "1", "-nolisten", "tcp", "-noreset"},
        .output = os::Stream::pipe,
    }));
    // The server picks a free display and writes its number to descriptor 1, so the read also
    // waits for it: "99" becomes ":99".
    ScopedVariable display{"DISPLAY", ":" + must(server->output().read_line()).value()};
    std::unique_ptr<os::Child> window_manager = must(os::Child::start({
        .program = "/usr/bin/openbox",
        .arguments = {"--sm-disable", "--startup", "sh -c 'touch \"$HOME/started\"'"},
        .withheld_prefixes = {"XDG_"},
        .environment = {{"HOME", to_text(home.path())}},
    }));
};

}  // namespace

std::shared_ptr<void> open_test_screen() {
    // The shared_ptr<void> remembers how to destroy a Screen, so dropping the last copy ends the
    // desktop.
    return std::make_shared<Screen>();
}

}  // namespace tessolar::test
