#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "base/guarded.h"
#include "engine/serve_session.h"

namespace tessolar::engine {

/// Runs the set engine, the separate program that reads, packs, compares and merges sets.
///
/// Commands from any thread run one at a time in one long-lived process. When that process fails twice over a command
/// the command gets a process of its own, as every command does when the engine has no serve mode.
class Engine {
public:
    struct Options {
        /// The application's folder, in or beside which the engine is installed.
        Path program_folder;
        /// For finding faults: a process for every command, side by side and untouched by `stop_engine`.
        bool one_shot = false;
    };

    Engine(Options options, Clock& clock);

    /// The engine's answer, whatever it says, as the JSON text that it wrote; engine/commands.h reads them. A served
    /// answer holds the id of its request too. Fails after ten minutes without one.
    Result<Answer> run_engine(const Arguments& arguments);

    /// Ends the engine's process and lets no other start. Does not wait for a command that is under way: that one
    /// fails, like every later one.
    void stop_engine();

private:
    /// The answer or the failure of a command; none when serve mode could not deliver either.
    using Served = std::optional<Result<Answer>>;

    struct Processes {
        std::weak_ptr<os::Child> newest;
        bool closing = false;
    };

    Served serve(const Path& program, const Arguments& arguments);
    Result<> start_session(const Path& program);
    Result<Answer> run_engine_once(const Path& program, const Arguments& arguments);
    Result<std::shared_ptr<os::Child>> start_process(const os::Command& command);
    [[nodiscard]] bool is_closing() const;

    Options options_;
    Clock& clock_;

    /// Held for the whole of a command. Guards the next two.
    std::mutex command_lock_;
    std::optional<ServeSession> session_;
    /// The engine that turned out to have no serve mode.
    std::optional<Path> no_serve_path_;

    /// Taken only briefly, so that `stop_engine` can reach the process of a command that is under way.
    Guarded<Processes> processes_;
};

}  // namespace tessolar::engine
