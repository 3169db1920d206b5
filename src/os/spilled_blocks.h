#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "os/scratch_file.h"

namespace tessolar::os {

/// Blocks of bytes, kept in order in a scratch file, so that something long is held only a block at a time. A block
/// that the file cannot take stays in memory. Copies share the blocks written, which never change.
class SpilledBlocks {
public:
    /// Keeps the block and empties it; its memory stays for the next one.
    void add(std::string& block);

    [[nodiscard]] std::size_t size() const { return blocks_.size(); }

    /// The block at `index`, read into `buffer` when it is in the file.
    Result<std::string_view> at(std::size_t index, std::string& buffer) const;
    /// Fills `into` with the bytes of the block at `index` from `from` on.
    Result<void> read(std::size_t index, std::uint64_t from, std::span<char> into) const;

private:
    struct Extent {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    std::vector<std::variant<Extent, std::string>> blocks_;
    std::shared_ptr<ScratchFile> file_;
};

}  // namespace tessolar::os
