#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/result.h"
#include "os/spilled_blocks.h"

namespace tessolar::os {

/// Many short records, sorted and kept in scratch files a page at a time, so that sorting and finding them takes a few
/// pages of memory however many there are. Add them all, sort them once, and then look them up.
class SortedRecords {
public:
    /// Ordered as a string of unsigned bytes is.
    using Record = std::array<unsigned char, 16>;

    /// Before `sort`.
    void add(const Record& record);
    /// Sorts all that were added. Fails when a page that was kept cannot be read back.
    Result<void> sort();

    [[nodiscard]] std::uint64_t size() const { return size_; }

    /// After `sort`: each record that begins with `prefix`, in order.
    Result<std::vector<Record>> starting_with(std::span<const unsigned char> prefix) const;
    /// After `sort`: hands `each` every record, in order.
    Result<void> for_each(const std::function<void(const Record&)>& each) const;

private:
    /// Records in order, on consecutive pages of a store.
    struct Run {
        std::size_t first_page = 0;
        std::size_t pages = 0;
    };
    /// Runs, each on pages of its own, and the first record of each page: once sorted, what finds the page that a
    /// record is on.
    struct Runs {
        SpilledBlocks pages;
        std::vector<Record> page_firsts;
        std::vector<Run> runs;
    };

    void put_run_aside();
    Result<void> merge_pairs();

    std::vector<Record> unsorted_;
    Runs runs_;
    std::uint64_t size_ = 0;
};

}  // namespace tessolar::os
