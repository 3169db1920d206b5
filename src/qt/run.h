#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "config/config.h"

namespace tessolar::qt {

struct Program;

/// What the sandbox adds to a run. The product adds nothing.
struct Extras {
    /// More switches for the browser engine, separated by blanks.
    std::string browser_flags{};
    /// Called on the main thread once the application is set up.
    std::function<void(Program&)> after_setup{};
    /// How long a second start waits for a running instance that does not answer: long enough for one that is still
    /// starting. One that is quitting says so, and is waited for without limit.
    std::chrono::milliseconds instance_patience = std::chrono::seconds(30);
};

/// The whole life of the program. Gives the exit code: 0 after Quit and for a second start, 101 when it cannot start.
[[nodiscard]] int run(config::Config config, int argc, char** argv, const Extras& extras = {});

}  // namespace tessolar::qt
