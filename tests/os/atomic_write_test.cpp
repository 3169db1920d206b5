#include "os/atomic_write.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "base/support/results.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::StartsWith;

class AtomicWrite : public testing::Test {
protected:
    TempFolder folder;
    Path target = folder / "a/b/state.json";
    Path source = put_file(folder / "source", "new");
};

TEST_F(AtomicWrite, CreatesFoldersReplacesAndClearsAwayALeftOverTemporaryFile) {
    must(os::write_json_atomic(target, "first"));
    put_file(folder / "a/b/state.json.tmp", "left over from a crash");
    must(os::write_json_atomic(target, "{}"));
    EXPECT_EQ(contents_of(target), "{}");

    must(os::write_file_atomic(source, target));
    EXPECT_EQ(contents_of(target), "new");
    EXPECT_EQ(contents_of(source), "new");
    EXPECT_THAT(names_in(target.parent_path()), ElementsAre("state.json"));
}

TEST_F(AtomicWrite, EachFailureNamesItsCauseAndLeavesEverythingAsItWas) {
    const auto missing = folder / "missing";
    const auto taken = folder / "a/b";
    put_file(target, "old");
    const auto says = [](std::string_view what, const Path& path) {
        return StartsWith(formatted("{} {}: ", what, path));
    };

    EXPECT_THAT(failure_of(os::write_json_atomic(source / "x.json", "")), says("Could not create", source));
    EXPECT_THAT(failure_of(os::write_json_atomic(taken, "")), says("Could not write", taken));
    EXPECT_THAT(failure_of(os::write_file_atomic(source, taken)), says("Could not write", taken));
    EXPECT_THAT(failure_of(os::write_file_atomic(missing, target)), says("Could not copy", missing));
    EXPECT_THAT(failure_of(os::copy_file_keep(missing, target)), says("Could not keep a copy of", missing));
    EXPECT_THAT(failure_of(os::copy_file_keep(source, taken)), says("Could not keep a copy of", source));

    EXPECT_EQ(contents_of(target), "old");
    EXPECT_EQ(contents_of(source), "new");
    EXPECT_THAT(names_in(folder / "a"), ElementsAre("b"));
    EXPECT_THAT(names_in(taken), ElementsAre("state.json"));
}

TEST_F(AtomicWrite, ASourceNamedLikeTheTemporaryFileIsNotLost) {
    const auto awkward = put_file(folder / "a/b/state.json.tmp", "work");

    EXPECT_FALSE(os::write_file_atomic(awkward, target));
    EXPECT_EQ(contents_of(awkward), "work");
}

TEST_F(AtomicWrite, KeepingACopyLeavesTheFileInPlace) {
    must(os::copy_file_keep(source, target));

    EXPECT_EQ(contents_of(target), "new");
    EXPECT_EQ(contents_of(source), "new");
}

TEST_F(AtomicWrite, SucceedsWhileAnotherThreadHasTheFileOpen) {
    auto reader = must(os::FileReader::open(put_file(target, "old")));
    std::string seen(3, '\0');
    {
        const std::jthread slow_reader([&seen, reader = std::move(reader)]() mutable {
            std::this_thread::sleep_for(100ms);
            must(reader.read(seen));
            const auto closed = std::move(reader);
        });
        EXPECT_TRUE(os::write_json_atomic(target, "new"));
    }
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(contents_of(target), "new");
}

TEST_F(AtomicWrite, AReaderWithoutALockOnlyEverSeesWholeContents) {
    const std::array contents{std::string(50'000, 'a'), std::string(70'000, 'b')};
    put_file(target, contents[0]);
    std::atomic<int> reads = 0;
    const std::jthread reader([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); ++reads) {
            const auto seen = os::read_file(target);
            EXPECT_TRUE(seen && (*seen == contents[0] || *seen == contents[1]));
        }
    });

    for (std::size_t round = 0; round < 30 || reads < 30; ++round) {
        must(os::write_json_atomic(target, contents[round % 2]));
    }
}

}  // namespace
}  // namespace tessolar::test
