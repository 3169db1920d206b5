/*
 * Checks a FileList against a plain vector that holds the same 3000 entries. The tests fill the
 * list through list_of and mostly walk it with read_back, so order, count and content are compared
 * at once. They cover copies, JSON, erasing, an early stop and a temporary folder that does not
 * exist.
 */
#include "engine/file_list.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/support/results.h"
#include "json/read.h"
#include "json/write.h"
#include "os/support/temp_folder.h"
#include "os/support/temporary_folder_at.h"

namespace tessolar::engine {
namespace {

using test::must;

/// Enough files to fill several blocks, with and without a kind, one of them longer than a block by itself.
std::vector<FileEntry> many_files() {
    std::vector<FileEntry> files;
    for (int index = 0; index < 3000; ++index) {
        files.push_back({.path = "Samples/take " + std::to_string(index) + ".wav",
                         .sha256 = std::string(64, static_cast<char>('a' + index % 6)),
                         .size = static_cast<std::uint64_t>(index) * 1000,
                         .kind = index % 3 == 0 ? std::optional<std::string>("sample") : std::nullopt});
    }
    files[1234].path = std::string(100'000, 'p');
    // The kind here is present but empty, unlike the nullopt of other entries, so a round trip has
    // to cope with both.
    files[2000] = {.path = "", .sha256 = "", .size = 0, .kind = ""};
    return files;
}

FileList list_of(const std::vector<FileEntry>& files) {
    FileList list;
    for (const auto& file : files) list.push_back(file);
    return list;
}

std::vector<FileEntry> read_back(const FileList& list) {
    std::vector<FileEntry> files;
    must(list.for_each([&](const FileEntry& file) -> Result<void> {
        files.push_back(file);
        return {};
    }));
    return files;
}

TEST(FileList, GivesBackEveryFileInOrderThroughCopiesAndJson) {
    const auto files = many_files();
    const auto list = list_of(files);
    EXPECT_EQ(list.size(), files.size());
    EXPECT_EQ(read_back(list), files);

    // A copy shares what was written; what is added to it later is its own.
    auto copy = list;
    copy.push_back({.path = "new.wav"});
    EXPECT_EQ(read_back(list), files);
    EXPECT_EQ(copy.size(), files.size() + 1);
    EXPECT_NE(copy, list);

    const auto text = must(json::file_text(list));
    EXPECT_EQ(must(json::from_text<std::vector<FileEntry>>(text)), files);
    EXPECT_EQ(must(json::from_text<FileList>(text)), list);
    // The list has to write the very text that the plain vector gives, not just JSON that reads
    // back equal.
    EXPECT_EQ(json::pretty(files), text);
}

TEST(FileList, LeavesOutWhatIsErasedAndKeepsTheRestInOrder) {
    auto files = many_files();
    auto list = list_of(files);
    // Sizes are index * 1000, so even indexes go and 1500 odd ones stay. Both special entries go
    // too: 1234 has size 1234000, and 2000 has size 0.
    must(list.erase_if([](const FileEntry& file) { return file.size % 2000 == 0; }));
    std::erase_if(files, [](const FileEntry& file) { return file.size % 2000 == 0; });
    EXPECT_EQ(read_back(list), files);
    EXPECT_EQ(list.size(), files.size());
}

TEST(FileList, StopsAtTheFirstFailureOfWhatItHandsTheFilesTo) {
    const auto list = list_of(many_files());
    std::size_t seen = 0;
    const auto outcome = list.for_each([&](const FileEntry&) -> Result<void> {
        // The count goes up before the check, so the 2500th call fails, and a count still at 2500
        // shows that the last 500 entries were never handed over.
        if (++seen == 2500) return fail("enough");
        return {};
    });
    EXPECT_EQ(outcome, fail("enough"));
    EXPECT_EQ(seen, 2500U);
}

TEST(FileList, KeepsItsBlocksInMemoryWhenNoScratchFileCanBeMade) {
    const test::TempFolder folder;
    // Nothing creates this subfolder, so no file can be made in it.
    const test::TemporaryFolderAt missing(folder / "missing");

    const auto files = many_files();
    EXPECT_EQ(read_back(list_of(files)), files);
}

}  // namespace
}  // namespace tessolar::engine
