/*
 * Adds many runs of bytes to a SpilledBytes, keeps the offset answered for each, and reads them
 * all back only after the last was added. The same check runs with a usable temporary folder and
 * with a missing one.
 */
#include "os/spilled_bytes.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "os/support/temporary_folder_at.h"

namespace tessolar::test {
namespace {

/// Runs of every length up to a few hundred bytes, more in all than several blocks, each telling its own bytes.
std::vector<std::string> many_runs() {
    std::vector<std::string> runs;
    for (std::size_t index = 0; index < 2'000; ++index) {
        // Lengths go from 0 to 299 and start over, 289'000 bytes in all. Neighbouring runs have
        // different letters, so a read that is off by some bytes shows.
        runs.emplace_back(index % 300, static_cast<char>('a' + index % 26));
    }
    return runs;
}

std::string read_back(const os::SpilledBytes& kept, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    must(kept.read(offset, bytes));
    return bytes;
}

void expect_each_read_back(const Path& temporary_folder) {
    const TemporaryFolderAt temporary(temporary_folder);
    os::SpilledBytes kept;
    const auto runs = many_runs();
    std::vector<std::uint64_t> offsets;
    for (const auto& run : runs) offsets.push_back(kept.add(run));

    for (std::size_t index = 0; index < runs.size(); ++index) {
        EXPECT_EQ(read_back(kept, offsets[index], runs[index].size()), runs[index]) << index;
    }
    std::string past_the_end(8, '\0');
    // The last run ends here, with nothing added after it, so even the first byte asked for is
    // missing.
    EXPECT_FALSE(kept.read(offsets.back() + runs.back().size(), past_the_end));
}

TEST(SpilledBytes, ReadsBackEachRunWhetherSpilledOrStillPending) {
    const TempFolder folder;
    expect_each_read_back(folder.path());
    // What was kept is gone by now, and its scratch file has to be gone with it.
    EXPECT_THAT(names_in(folder.path()), testing::IsEmpty());
}

TEST(SpilledBytes, KeepsEverythingInMemoryWhereNoScratchFileCanBeMade) {
    const TempFolder folder;
    expect_each_read_back(folder / "missing");
}

}  // namespace
}  // namespace tessolar::test
