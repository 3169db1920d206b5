#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "base/result.h"
#include "os/error.h"
#include "os/handle.h"

namespace tessolar::os {

/// A file in the temporary folder for what would take too much memory. It has no name that another program could
/// open, and it is gone once it is closed or the process ends. What is written to it stays as it is, so that any
/// number of threads may write and read at once.
class ScratchFile {
public:
    static Result<std::shared_ptr<ScratchFile>, Error> create();

    explicit ScratchFile(Handle handle) : handle_(std::move(handle)) {}

    /// Writes the bytes after all that was written before, and answers where they begin.
    Result<std::uint64_t, Error> append(std::string_view bytes);

    /// Fills the buffer from this distance from the start.
    Result<void, Error> read_at(std::uint64_t offset, std::span<char> buffer) const;

private:
    Handle handle_;
    std::mutex append_lock_;
    std::uint64_t size_ = 0;  ///< Guarded by `append_lock_`.
};

}  // namespace tessolar::os
