#include "os/spilled_bytes.h"

#include <algorithm>

namespace tessolar::os {
namespace {

constexpr std::size_t block_size = std::size_t{64} * 1024;

}  // namespace

std::uint64_t SpilledBytes::add(std::string_view bytes) {
    const auto offset = spilled_ + pending_.size();
    pending_.append(bytes);
    if (pending_.size() >= block_size) spill();
    return offset;
}

Result<void> SpilledBytes::read(std::uint64_t offset, std::span<char> into) const {
    if (offset >= spilled_) {
        const auto start = static_cast<std::size_t>(offset - spilled_);
        if (start > pending_.size() || into.size() > pending_.size() - start) {
            return fail("nothing was kept at {}", offset);
        }
        std::ranges::copy(std::string_view(pending_).substr(start, into.size()), into.begin());
        return {};
    }
    if (!file_) return fail("nothing was kept at {}", offset);
    if (const auto read = file_->read_at(offset, into); !read) return fail(read.error().text);
    return {};
}

/// Whatever goes wrong, the bytes are kept: where the file takes none or only some, they stay in memory from then on.
void SpilledBytes::spill() {
    if (stays_in_memory_) return;
    if (!file_) {
        auto file = ScratchFile::create();
        if (!file) {
            stays_in_memory_ = true;
            return;
        }
        file_ = *std::move(file);
    }
    if (const auto offset = file_->append(pending_); !offset || *offset != spilled_) {
        stays_in_memory_ = true;
        return;
    }
    spilled_ += pending_.size();
    pending_.clear();
}

}  // namespace tessolar::os
