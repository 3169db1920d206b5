#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "os/environment.h"
#include "os/error.h"
#include "os/pipe.h"

namespace tessolar::os {

/// What a standard stream of a child is connected to.
enum class Stream { nothing, pipe, ours };

/// A program to start: never through a shell or a search, with no console window, and with no handle of ours but its
/// three streams. Its arguments arrive as they are given.
struct Command {
    Path program;  ///< Must be absolute.
    std::vector<std::string> arguments;
    /// Our variables whose names begin with one of these, in any ASCII case, are not passed on.
    std::vector<std::string> withheld_prefixes;
    std::vector<Variable> environment;  ///< Set on top of what is passed on.
    Stream input = Stream::nothing;
    Stream output = Stream::nothing;
    Stream errors = Stream::nothing;
    /// On Linux, should we die, the child gets SIGTERM in place of SIGKILL: for one that has to undo a mount.
    bool cleans_up = false;
};

/// What a child left behind.
struct Finished {
    int exit_code = 0;
    std::string output;
    std::string errors;
};

/// A running program, bound to our life: it ends with this object, and with our process however that ends, but not
/// with the thread that started it. Programs that it starts in turn are killed with it.
///
/// `kill`, `ask_to_end` and the waits may be called from any thread at any time. Only `finish` watches the thread's
/// stop token; a thread that blocks in a pipe or a wait is released by a `std::stop_callback` that calls `kill`.
class Child {
public:
    static Result<std::unique_ptr<Child>, Error> start(const Command& command);

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    virtual ~Child() = default;

    [[nodiscard]] virtual std::uint32_t id() const = 0;

    PipeWriter& input() { return input_; }
    PipeReader& output() { return output_; }
    PipeReader& errors() { return errors_; }

    /// Ends the child and returns when it has ended, which also ends its pipes. Harmless when it already has.
    virtual void kill() = 0;

    /// Sends SIGTERM and does not wait. Windows has no such request, so there the child is ended.
    virtual void ask_to_end() = 0;

    /// The exit code. A signal on Linux gives 128 plus its number.
    virtual int wait() = 0;

    /// The exit code, or none when the child still runs after this much real time. Zero only looks.
    virtual std::optional<int> wait_for(std::chrono::milliseconds limit) = 0;

    /// Writes the bytes to the child's input and closes it, collects both outputs, and waits for the end. Input that
    /// the child does not take is no failure: its exit code tells. A stop of the calling thread kills it and fails.
    Result<Finished, Error> finish(std::string_view bytes = {});

protected:
    /// Takes our ends of the input, the output and the error output.
    explicit Child(std::array<Handle, 3> pipes);

private:
    PipeWriter input_;
    PipeReader output_;
    PipeReader errors_;
};

/// Starts the command with all three streams piped and finishes it.
Result<Finished, Error> run(Command command, std::string_view input = {});

/// Starts a program that outlives us, such as an installer. Its streams are connected to nothing.
Result<void, Error> start_detached(const Command& command);

/// Whether a process with this id exists and has not ended.
[[nodiscard]] bool is_running(std::uint32_t process);

}  // namespace tessolar::os
