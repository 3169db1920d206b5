#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "os/scratch_file.h"

namespace tessolar::os {

/// Many short runs of bytes, kept one after another and read back where they were put, so that keeping them takes
/// little memory: they go to a scratch file a block at a time. Where the file cannot take them, they stay in memory.
class SpilledBytes {
public:
    SpilledBytes() = default;
    // A copy would go on writing to the same file.
    SpilledBytes(const SpilledBytes&) = delete;
    SpilledBytes& operator=(const SpilledBytes&) = delete;
    SpilledBytes(SpilledBytes&&) = default;
    SpilledBytes& operator=(SpilledBytes&&) = default;
    ~SpilledBytes() = default;

    /// Keeps the bytes after all that came before, and answers where they begin.
    std::uint64_t add(std::string_view bytes);

    /// Fills `into` with what was kept from `offset` on, which must lie within what one `add` kept: each is kept
    /// whole, in the file or in memory.
    Result<void> read(std::uint64_t offset, std::span<char> into) const;

private:
    void spill();

    std::shared_ptr<ScratchFile> file_;
    bool stays_in_memory_ = false;  ///< Once the file has failed, nothing more goes to it.
    std::uint64_t spilled_ = 0;     ///< What the file holds, from the start.
    std::string pending_;           ///< What comes after it.
};

}  // namespace tessolar::os
