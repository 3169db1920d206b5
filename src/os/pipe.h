#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

/// Our end of a child's output, for one thread at a time. One that was not piped is at its end from the start.
class PipeReader {
public:
    PipeReader() = default;
    explicit PipeReader(Handle handle) : handle_(std::move(handle)) {}

    /// Waits for some bytes and answers how many came: 0 at the end of the output.
    Result<std::size_t, Error> read(std::span<char> buffer);

    /// The next line without its line feed; a last line that lacks one counts. None at the end of the output.
    Result<std::optional<std::string>, Error> read_line();

    /// The same, handed to `take` in pieces as it arrives, so that a long line is never held here whole. Answers
    /// false at the end of the output, where there is no line.
    Result<bool, Error> read_line_in_pieces(const std::function<void(std::string_view)>& take);

    Result<std::string, Error> read_to_end();

private:
    /// Adds to `unread_`, and answers false at the end of the output.
    Result<bool, Error> fill();

    Handle handle_;
    std::string unread_;
};

/// Our end of a child's input, for one thread at a time.
class PipeWriter {
public:
    PipeWriter() = default;
    explicit PipeWriter(Handle handle) : handle_(std::move(handle)) {}

    /// Writes all of the bytes. A child that has gone is a failure, never a signal.
    Result<void, Error> write(std::string_view bytes);

    /// The child sees the end of its input.
    void close() { handle_.discard(); }

private:
    Handle handle_;
};

}  // namespace tessolar::os
