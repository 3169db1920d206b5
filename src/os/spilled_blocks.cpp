/*
 * Stores each block either as an offset and length in a scratch file or, when that file cannot be
 * created or written, as a string in memory. Both kinds sit in one list in the order added, so an
 * index finds a block wherever it went. Adding thus reports no failure; reading back can.
 */
#include "os/spilled_blocks.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace tessolar::os {
namespace {

/// Room for a block, and for the next one too when it is a little longer.
std::size_t room_for_block(std::uint64_t length) {
    // Rounds up to whole pages: 5000 gives 8192, while 4096 stays 4096.
    constexpr std::uint64_t page = 4096;
    return static_cast<std::size_t>((length + page - 1) / page * page);
}

}  // namespace

void SpilledBlocks::add(std::string& block) {
    if (!file_) {
        // After a failure `file_` stays empty, so the next block tries again.
        if (auto file = ScratchFile::create(); file) file_ = *std::move(file);
    }
    if (file_) {
        if (const auto offset = file_->append(block); offset) {
            blocks_.emplace_back(Extent{.offset = *offset, .length = block.size()});
            block.clear();
            return;
        }
    }
    blocks_.emplace_back(std::exchange(block, {}));
}

Result<std::string_view> SpilledBlocks::at(std::size_t index, std::string& buffer) const {
    if (const auto* kept = std::get_if<std::string>(&blocks_[index])) return *kept;
    const auto& extent = std::get<Extent>(blocks_[index]);
    make_room(buffer, room_for_block(extent.length));
    buffer.resize(static_cast<std::size_t>(extent.length));
    if (const auto read = file_->read_at(extent.offset, buffer); !read) return fail(read.error().text);
    return buffer;
}

Result<void> SpilledBlocks::read(std::size_t index, std::uint64_t from, std::span<char> into) const {
    const auto* kept = std::get_if<std::string>(&blocks_[index]);
    const auto length = kept != nullptr ? kept->size() : std::get<Extent>(blocks_[index]).length;
    // Subtracting only once `from` is known to fit keeps the unsigned result from wrapping: with a
    // length of 100 and `from` 90, a request for 20 exceeds the 10 left.
    if (from > length || into.size() > length - from) return fail("the block is shorter than what was to be read");
    if (kept != nullptr) {
        std::ranges::copy(std::string_view(*kept).substr(static_cast<std::size_t>(from), into.size()), into.begin());
        return {};
    }
    const auto read = file_->read_at(std::get<Extent>(blocks_[index]).offset + from, into);
    if (!read) return fail(read.error().text);
    return {};
}

}  // namespace tessolar::os
