#pragma once

// What a process can find out about its own end. There is one process, so this is the one global state of src/os.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessolar::os {

/// Return addresses, the innermost first.
using Stack = std::vector<std::uint64_t>;

/// Where the calling thread last threw an exception, once; else where it stands. Ask before throwing anything more.
[[nodiscard]] Stack take_throw_stack();

/// From now on a fatal signal or an unhandled structured exception leaves this file behind, and then ends the process
/// as it would have. A crashed process can be trusted with very little, so the file is four lines:
///
///     `preamble`, which must be one line
///     the cause, such as SIGSEGV
///     the time in seconds since 1970, in hexadecimal
///     the stack, each address in hexadecimal and followed by a blank
///
/// Calling it again replaces the file and the preamble.
void record_crashes(const std::filesystem::path& file, std::string preamble);

/// A crash leaves nothing behind any more.
void stop_recording_crashes();

/// Records a crash with this cause, which must be one line, and ends the process abnormally.
[[noreturn]] void abort_with_record(std::string_view cause);

}  // namespace tessolar::os
