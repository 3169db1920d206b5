#include "os/atomic_write.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "base/support/latch.h"
#include "base/support/results.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/replace.h"
#include "os/support/temp_folder.h"
#include "os/temporary.h"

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

/// The temporary file of a write of `target` that a program with another process id was cut off in.
Path left_over(const Path& target, std::string_view ending) {
    return put_file(os::with_suffix(target, formatted("~{:x}-0{}", os::process_id() + 1, ending)), "cut off");
}

TEST_F(AtomicWrite, CreatesFoldersReplacesAndClearsAwayWhatCutOffWritesLeft) {
    must(os::write_json_atomic(target, "first"));
    left_over(target, ".tmp");
    left_over(folder / "a/b/queue.json", ".tmp");
    left_over(folder / "a/b/kick.wav", ".part");
    const auto being_written = put_file(os::temporary_beside(target, ".tmp"), "this program's");
    const auto users = {put_file(folder / "a/b/notes.tmp", "mine"), put_file(folder / "a/b/x~1-2.txt", "mine")};
    must(os::write_json_atomic(target, "{}"));
    EXPECT_EQ(contents_of(target), "{}");
    EXPECT_THAT(names_in(target.parent_path()),
                ElementsAre("notes.tmp", "state.json", to_text(being_written.filename()), "x~1-2.txt"));

    os::discard(being_written);
    must(os::write_file_atomic(source, target));
    EXPECT_EQ(contents_of(target), "new");
    EXPECT_EQ(contents_of(source), "new");
    for (const auto& file : users) EXPECT_EQ(contents_of(file), "mine");
}

using Write = std::function<Result<void>(const Path& source, const Path& target)>;

/// Two writers of one target at once, round after round, each with bytes of its own. A write may fail with its text,
/// but what is in place is always the whole of what a writer that answered success wrote in that round.
void expect_each_write_whole_when_two_race(const Path& folder, const Write& write) {
    const auto target = folder / "Song.als";
    int lost = 0;
    for (int round = 0; round < 200; ++round) {
        const std::array bytes{std::string(300'000, 'a') + std::to_string(round),
                               std::string(200'000, 'b') + std::to_string(round)};
        const std::array sources{put_file(folder / "a", bytes[0]), put_file(folder / "b", bytes[1])};
        std::array<bool, 2> written{};
        {
            Latch start(2);
            std::array<std::jthread, 2> writers;
            for (std::size_t writer = 0; writer < 2; ++writer) {
                writers.at(writer) = std::jthread([&, writer] {
                    start.arrive_and_wait();
                    written.at(writer) = write(sources.at(writer), target).has_value();
                });
            }
        }
        const auto holder = std::ranges::find(bytes, os::read_file(target).value_or("")) - bytes.begin();
        lost += static_cast<int>(holder == 2 || !written.at(holder));
    }
    EXPECT_EQ(lost, 0) << "rounds in which the target did not hold what a writer that answered success wrote";
    EXPECT_THAT(names_in(folder), ElementsAre("Song.als", "a", "b", "kept-a", "kept-b"));
}

TEST_F(AtomicWrite, TwoWritersOfOneTargetNeverMixTheirBytes) {
    const std::vector<std::pair<std::string_view, Write>> writes{
        {"bytes", [](const Path& source,
                     const Path& target) { return os::write_json_atomic(target, must(os::read_file(source))); }},
        {"copy", os::write_file_atomic},
        {"kept copy", os::copy_file_keep},
        {"replacement that keeps the old file",
         [](const Path& source, const Path& target) -> Result<void> {
             const auto kept = target.parent_path() / ("kept-" + to_text(source.filename()));
             if (const auto replaced = os::replace_keeping(source, target, kept); !replaced) {
                 return fail("{}", replaced.error().text);
             }
             return {};
         }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        const TempFolder race;
        put_file(race / "kept-a", "");
        put_file(race / "kept-b", "");
        expect_each_write_whole_when_two_race(race.path(), write);
    }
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
    const auto half_put = [](const os::PutPiece& put) -> Result<void> {
        put("half");
        return fail("the record could not be written");
    };
    EXPECT_EQ(failure_of(os::write_atomic_in_pieces(target, half_put)), "the record could not be written");

    EXPECT_EQ(contents_of(target), "old");
    EXPECT_EQ(contents_of(source), "new");
    EXPECT_THAT(names_in(folder / "a"), ElementsAre("b"));
    EXPECT_THAT(names_in(taken), ElementsAre("state.json"));
}

TEST_F(AtomicWrite, ASourceNamedLikeTheTemporaryFileIsNotLost) {
    const os::FixedTemporaryNames fixed;
    const auto awkward = put_file(os::FixedTemporaryNames::of(target), "work");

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
