/*
 * Compares SortedRecords with a plain vector that holds the same records and is sorted and
 * searched in the simplest way. The records are added, sorted once and then read, as a whole and
 * by prefix. The same comparison runs with a usable temporary folder and with a missing one, where
 * the answers must not differ.
 */
#include "os/sorted_records.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "os/support/temporary_folder_at.h"

namespace tessolar::test {
namespace {

using Record = os::SortedRecords::Record;

/// Enough records for several runs and an odd one left over at each merge, in no order, with repeats, and with one
/// start shared by more records than fill a page.
std::vector<Record> many_records() {
    std::vector<Record> records;
    for (std::uint32_t index = 0; index < 5'000; ++index) {
        Record record{};
        // Unsigned multiplication wraps, which scatters neighbouring indexes in a repeatable way:
        // index 1 gives 0x9E3779B1, so its record starts with 0x9E, 0x37.
        const auto mixed = index * 2'654'435'761U;
        // Every seventh index from 0 to 4'998 gets this start, 715 records at least.
        record[0] = index % 7 == 0 ? 0x80 : static_cast<unsigned char>(mixed >> 24);
        record[1] = static_cast<unsigned char>(mixed >> 16);
        record[15] = static_cast<unsigned char>(index % 3);
        records.push_back(record);
    }
    return records;
}

std::vector<Record> all_of(const os::SortedRecords& sorted) {
    std::vector<Record> records;
    must(sorted.for_each([&](const Record& record) { records.push_back(record); }));
    return records;
}

// The reference answer, found by looking at each record in turn. An empty prefix matches them all;
// one longer than a record is not allowed, because first() requires that many bytes.
std::vector<Record> starting_with(const std::vector<Record>& records, std::span<const unsigned char> prefix) {
    std::vector<Record> found;
    std::ranges::copy_if(records, std::back_inserter(found), [&](const Record& record) {
        return std::ranges::equal(prefix, std::span(record).first(prefix.size()));
    });
    return found;
}

void expect_sorted_and_found(const Path& temporary_folder) {
    const TemporaryFolderAt temporary(temporary_folder);
    auto records = many_records();
    os::SortedRecords sorted;
    for (const auto& record : records) sorted.add(record);
    must(sorted.sort());
    // Sorted only after the unsorted order was added, so that the sorting under test has work to
    // do. The prefixes below rely on it too: front() and back() are now the lowest and the highest
    // record.
    std::ranges::sort(records);

    EXPECT_EQ(sorted.size(), records.size());
    EXPECT_EQ(all_of(sorted), records);
    // Byte 2 is never set, so the three-byte prefix finds the records that start with 0x80, 0x00,
    // among them that of index 0. The empty prefix asks for all 5'000.
    const std::vector<std::vector<unsigned char>> prefixes{
        {0x80}, {records.front()[0], records.front()[1]}, {records.back()[0]}, {0x80, 0x00, 0x00}, {}};
    for (const auto& prefix : prefixes) {
        EXPECT_EQ(must(sorted.starting_with(prefix)), starting_with(records, prefix)) << prefix.size();
    }
    // Guards the test data: with fewer records of one start, the first prefix would no longer
    // cover a run longer than a page.
    EXPECT_GT(starting_with(records, prefixes[0]).size(), 256U);
}

TEST(SortedRecords, SortsManyRecordsAndFindsEachRunThatSharesAStart) {
    const TempFolder folder;
    expect_sorted_and_found(folder.path());
    // The sorted records went out of scope inside the call, so nothing of theirs may be left here.
    EXPECT_THAT(names_in(folder.path()), testing::IsEmpty());
}

TEST(SortedRecords, KeepsItsPagesInMemoryWhereNoScratchFileCanBeMade) {
    const TempFolder folder;
    expect_sorted_and_found(folder / "missing");
}

TEST(SortedRecords, NoneFindNothing) {
    os::SortedRecords sorted;
    must(sorted.sort());
    EXPECT_EQ(sorted.size(), 0U);
    EXPECT_THAT(all_of(sorted), testing::IsEmpty());
    EXPECT_THAT(must(sorted.starting_with(std::array<unsigned char, 1>{0})), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
