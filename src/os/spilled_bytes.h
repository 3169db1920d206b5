#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "os/spilled_blocks.h"

namespace tessolar::os {

/// Many short runs of bytes, kept one after another and read back where they were put, so that keeping them takes
/// little memory: they are gathered into blocks, which go to a scratch file as they fill, and a block that the file
/// cannot take stays in memory.
class SpilledBytes {
public:
    /// Keeps the bytes after all that came before, and answers where they begin.
    std::uint64_t add(std::string_view bytes);

    /// Fills `into` with what was kept from `offset` on, which must lie within what one `add` kept: each is kept
    /// whole, in one block.
    Result<void> read(std::uint64_t offset, std::span<char> into) const;

private:
    SpilledBlocks blocks_;
    std::vector<std::uint64_t> block_starts_;  ///< Where each of the blocks begins.
    std::uint64_t in_blocks_ = 0;              ///< What the blocks hold, from the start.
    std::string pending_;                      ///< What comes after them.
};

}  // namespace tessolar::os
