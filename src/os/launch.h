#pragma once

// The part of starting a program that is the same on both systems.

#include <array>
#include <cstddef>
#include <vector>

#include "base/result.h"
#include "os/process.h"

namespace tessolar::os {

/// Refuses a program that would be searched for, and text that would not arrive whole.
Result<void, Error> check_command(const Command& command);

/// Our variables without the withheld and the replaced ones, followed by the command's own.
[[nodiscard]] std::vector<Variable> child_environment(const Command& command);

/// Input, output and error output.
using ChildStreams = std::array<Handle, 3>;

struct StreamEnds {
    ChildStreams theirs;
    ChildStreams ours;  ///< Open only where the command asks for a pipe.
};

Result<StreamEnds, Error> open_streams(const Command& command);

// What each system gives `open_streams`. No program that we start inherits any of these unasked.

struct Pipe {
    Handle reading;
    Handle writing;
};

Result<Pipe, Error> open_pipe();
Result<Handle, Error> open_null_device();
Result<Handle, Error> duplicate_our_stream(std::size_t index);

}  // namespace tessolar::os
