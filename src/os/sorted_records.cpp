#include "os/sorted_records.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

namespace tessolar::os {
namespace {

using Record = SortedRecords::Record;

constexpr std::size_t page_bytes = std::size_t{4} * 1024;
static_assert(page_bytes % sizeof(Record) == 0);
/// Sorted in memory before they go aside as a run: as many as take four pages.
constexpr std::size_t records_a_run = 4 * page_bytes / sizeof(Record);

Record record_at(std::string_view page, std::size_t index) {
    Record record{};
    std::memcpy(record.data(), page.data() + index * sizeof(Record), sizeof(Record));
    return record;
}

/// Writes records in order onto pages of their own, noting the first of each.
class PageWriter {
public:
    PageWriter(SpilledBlocks& pages, std::vector<Record>& page_firsts)
        : pages_(pages), page_firsts_(page_firsts), first_page_(pages.size()) {}

    void put(const Record& record) {
        if (page_.empty()) page_firsts_.push_back(record);
        const auto at = page_.size();
        page_.resize(at + record.size());
        std::memcpy(page_.data() + at, record.data(), record.size());
        if (page_.size() == page_bytes) pages_.add(page_);
    }

    /// The pages written since this began: the first, and how many.
    std::pair<std::size_t, std::size_t> finish() {
        if (!page_.empty()) pages_.add(page_);
        return {first_page_, pages_.size() - first_page_};
    }

private:
    SpilledBlocks& pages_;
    std::vector<Record>& page_firsts_;
    std::size_t first_page_;
    std::string page_;
};

/// Reads records in order from consecutive pages, one page in memory at a time.
class PageReader {
public:
    PageReader(const SpilledBlocks& pages, std::size_t first_page, std::size_t end_page)
        : pages_(pages), next_page_(first_page), end_page_(end_page) {}

    /// Moves to the next record; false after the last.
    Result<bool> next() {
        while (at_ == page_.size() / sizeof(Record)) {
            if (next_page_ == end_page_) return false;
            TRY_ASSIGN(page_, pages_.at(next_page_++, buffer_));
            at_ = 0;
        }
        record_ = record_at(page_, at_++);
        return true;
    }

    [[nodiscard]] const Record& record() const { return record_; }

private:
    const SpilledBlocks& pages_;
    std::size_t next_page_;
    std::size_t end_page_;
    std::string buffer_;
    std::string_view page_;
    std::size_t at_ = 0;  ///< The next record's place on the page.
    Record record_{};
};

std::strong_ordering compare_start(const Record& record, std::span<const unsigned char> prefix) {
    const auto length = std::min(prefix.size(), record.size());
    return std::lexicographical_compare_three_way(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length),
                                                  prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(length));
}

/// Where on a page the records that begin with `prefix`, or come after it, begin.
std::size_t first_not_below(std::string_view page, std::span<const unsigned char> prefix) {
    const auto places = std::views::iota(std::size_t{0}, page.size() / sizeof(Record));
    const auto first = std::ranges::partition_point(
        places, [&](std::size_t index) { return compare_start(record_at(page, index), prefix) < 0; });
    return static_cast<std::size_t>(first - places.begin());
}

}  // namespace

void SortedRecords::add(const Record& record) {
    if (unsorted_.capacity() == 0) unsorted_.reserve(records_a_run);
    unsorted_.push_back(record);
    ++size_;
    if (unsorted_.size() == records_a_run) put_run_aside();
}

Result<void> SortedRecords::sort() {
    if (!unsorted_.empty()) put_run_aside();
    std::vector<Record>().swap(unsorted_);
    while (runs_.runs.size() > 1) TRY(merge_pairs());
    return {};
}

Result<std::vector<Record>> SortedRecords::starting_with(std::span<const unsigned char> prefix) const {
    // A page that begins below the prefix may end with records that begin with it.
    const auto& firsts = runs_.page_firsts;
    const auto above =
        std::ranges::partition_point(firsts, [&](const Record& first) { return compare_start(first, prefix) < 0; });
    auto page = static_cast<std::size_t>(std::max(above - firsts.begin() - 1, std::ptrdiff_t{0}));

    std::vector<Record> found;
    std::string buffer;
    for (; page < runs_.pages.size(); ++page) {
        TRY_ASSIGN(const auto bytes, runs_.pages.at(page, buffer));
        const auto count = bytes.size() / sizeof(Record);
        for (auto index = first_not_below(bytes, prefix); index < count; ++index) {
            const auto record = record_at(bytes, index);
            if (compare_start(record, prefix) > 0) return found;
            found.push_back(record);
        }
    }
    return found;
}

Result<void> SortedRecords::for_each(const std::function<void(const Record&)>& each) const {
    PageReader reader(runs_.pages, 0, runs_.pages.size());
    while (true) {
        TRY_ASSIGN(const bool more, reader.next());
        if (!more) return {};
        each(reader.record());
    }
}

void SortedRecords::put_run_aside() {
    std::ranges::sort(unsorted_);
    PageWriter writer(runs_.pages, runs_.page_firsts);
    for (const auto& record : unsorted_) writer.put(record);
    const auto [first_page, pages] = writer.finish();
    runs_.runs.push_back({.first_page = first_page, .pages = pages});
    unsorted_.clear();
}

/// Merges each two runs into one, on pages of a new store; the old store's go when it does.
Result<void> SortedRecords::merge_pairs() {
    Runs merged;
    for (std::size_t index = 0; index < runs_.runs.size(); index += 2) {
        const auto& one = runs_.runs[index];
        const auto other = index + 1 < runs_.runs.size() ? runs_.runs[index + 1] : Run{};
        PageReader first(runs_.pages, one.first_page, one.first_page + one.pages);
        PageReader second(runs_.pages, other.first_page, other.first_page + other.pages);
        PageWriter writer(merged.pages, merged.page_firsts);

        TRY_ASSIGN(bool first_has, first.next());
        TRY_ASSIGN(bool second_has, second.next());
        while (first_has || second_has) {
            if (first_has && (!second_has || first.record() <= second.record())) {
                writer.put(first.record());
                TRY_ASSIGN(first_has, first.next());
            } else {
                writer.put(second.record());
                TRY_ASSIGN(second_has, second.next());
            }
        }
        const auto [first_page, pages] = writer.finish();
        merged.runs.push_back({.first_page = first_page, .pages = pages});
    }
    runs_ = std::move(merged);
    return {};
}

}  // namespace tessolar::os
