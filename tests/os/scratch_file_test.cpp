/*
 * Checks that append answers the offset at which its bytes begin and that read_at gives those
 * bytes back or fails. The first test works in a folder of its own, so that the file's
 * disappearance can be seen once its owner is reset. The others cover concurrent appends and a
 * temporary folder that does not exist.
 */
#include "os/scratch_file.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "os/support/temporary_folder_at.h"

namespace tessolar::test {
namespace {

std::string read_back(const os::ScratchFile& file, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    must(file.read_at(offset, bytes));
    return bytes;
}

TEST(ScratchFile, ReadsBackWhatEachAppendWroteAndIsGoneWithItsLastOwner) {
    const TempFolder folder;
    // Declared after the folder, so the variables are restored before the folder is removed.
    const TemporaryFolderAt temporary(folder.path());
    auto file = must(os::ScratchFile::create());

    EXPECT_EQ(must(file->append("first")), 0U);
    EXPECT_EQ(must(file->append("")), 5U);
    // The empty append did not move the end, so this one starts at 5 too and the next at 5 +
    // 100'000.
    EXPECT_EQ(must(file->append(std::string(100'000, 'x'))), 5U);
    EXPECT_EQ(must(file->append("last")), 100'005U);

    EXPECT_EQ(read_back(*file, 0, 5), "first");
    EXPECT_EQ(read_back(*file, 100'005, 4), "last");
    EXPECT_EQ(read_back(*file, 5, 100'000), std::string(100'000, 'x'));
    std::string past_the_end(8, '\0');
    // Only four bytes lie from here to the end, and a read that cannot fill its buffer has to
    // fail.
    EXPECT_FALSE(file->read_at(100'005, past_the_end));

    file.reset();
    EXPECT_THAT(names_in(folder.path()), testing::IsEmpty());
}

TEST(ScratchFile, AppendsFromManyThreadsLandEachWhereItsAnswerSays) {
    auto file = must(os::ScratchFile::create());
    constexpr int threads = 8;
    constexpr int appends = 200;
    std::vector<std::vector<std::uint64_t>> offsets(threads);
    {
        std::vector<std::jthread> writers;
        for (int thread = 0; thread < threads; ++thread) {
            writers.emplace_back([&, thread] {
                const std::string bytes(64, static_cast<char>('a' + thread));
                // Each thread touches its own inner vector only, and the outer one keeps its size,
                // so the offsets need no lock. The threads are joined where the block ends, before
                // the offsets are read.
                for (int append = 0; append < appends; ++append) offsets[thread].push_back(must(file->append(bytes)));
            });
        }
    }
    for (int thread = 0; thread < threads; ++thread) {
        for (const auto offset : offsets[thread]) {
            EXPECT_EQ(read_back(*file, offset, 64), std::string(64, static_cast<char>('a' + thread)));
        }
    }
}

TEST(ScratchFile, FailsWhereTheTemporaryFolderIsMissing) {
    const TempFolder folder;
    const TemporaryFolderAt temporary(folder / "missing");
    EXPECT_FALSE(os::ScratchFile::create());
}

}  // namespace
}  // namespace tessolar::test
