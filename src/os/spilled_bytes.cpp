/*
 * Gives each added run of bytes a running offset that stays good when the bytes move from memory
 * into a block, since a read compares it with what the blocks hold.
 */
#include "os/spilled_bytes.h"

#include <algorithm>
#include <iterator>

namespace tessolar::os {
namespace {

constexpr std::size_t block_size = std::size_t{64} * 1024;

}  // namespace

std::uint64_t SpilledBytes::add(std::string_view bytes) {
    const auto offset = in_blocks_ + pending_.size();
    pending_.append(bytes);
    // Checked only after the append, so a run is never split: 65,000 bytes pending and 1,000 more
    // make one block of 66,000.
    if (pending_.size() >= block_size) {
        block_starts_.push_back(in_blocks_);
        in_blocks_ += pending_.size();
        blocks_.add(pending_);
    }
    return offset;
}

Result<void> SpilledBytes::read(std::uint64_t offset, std::span<char> into) const {
    if (offset < in_blocks_) {
        // The block wanted is the last that starts at or before `offset`: with starts 0 and
        // 66,000, offset 66,000 falls in block 1.
        const auto after = std::ranges::upper_bound(block_starts_, offset);
        if (after == block_starts_.begin()) return fail("nothing was kept at {}", offset);
        const auto block = std::ranges::distance(block_starts_.begin(), after) - 1;
        return blocks_.read(static_cast<std::size_t>(block), offset - *std::prev(after), into);
    }
    const auto start = offset - in_blocks_;
    if (start > pending_.size() || into.size() > pending_.size() - start) {
        return fail("nothing was kept at {}", offset);
    }
    std::ranges::copy(std::string_view(pending_).substr(static_cast<std::size_t>(start), into.size()), into.begin());
    return {};
}

}  // namespace tessolar::os
