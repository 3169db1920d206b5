#include "os/spilled_blocks.h"

#include <utility>

namespace tessolar::os {

void SpilledBlocks::add(std::string& block) {
    if (!file_) {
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
    buffer.resize(static_cast<std::size_t>(extent.length));
    if (const auto read = file_->read_at(extent.offset, buffer); !read) return fail(read.error().text);
    return buffer;
}

}  // namespace tessolar::os
