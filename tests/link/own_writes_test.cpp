/*
 * Checks that the record of the sets written here outlives a run. To do so, a second OwnWrites
 * gets the file that an earlier one, or the test itself, left behind. keep_in() ties an instance
 * to its file and comes before anything is recorded or asked. A record holds for a set only while
 * the file on disk still matches it.
 */
#include "link/own_writes.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "json/write.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;

// A whole number of 100 ns steps, so a file system that counts time in such steps gives back
// exactly this value.
constexpr std::chrono::system_clock::time_point written_at(1'700'000'000'123'456'700ns);

struct OwnWritesFile : testing::Test {
    std::vector<Path> damaged_copies() const {
        std::vector<Path> copies;
        for (const auto& entry : must(os::list_folder(folder.path()))) {
            if (entry.name.starts_with("own-writes.damaged-")) copies.push_back(entry.path);
        }
        return copies;
    }

    // The order matters, as file and set are built from folder. The set's content, "merged", is 6
    // bytes long, which is the size that the record in the first test states.
    const TempFolder folder;
    const Path file = folder / "own-writes.json";
    const Path set = put_file(folder / "Song.als", "merged");
};

TEST_F(OwnWritesFile, ReadsWhatEarlierVersionsWrote) {
    must(os::set_modified(set, written_at));
    const json::Object earlier{{"path", to_text(set)},
                               {"modified_ns", std::uint64_t{1'700'000'000'123'456'700}},
                               {"size", 6},
                               {"writer", "merge 1"},
                               {"loaded", false}};
    put_file(file, json::file_text(json::Value(json::Object{{path_key(set), earlier}})).value());

    link::OwnWrites next_run;
    next_run.keep_in(file);
    EXPECT_TRUE(next_run.awaits_loading(set, 0));

    // A rewrite of the same size a microsecond later is no longer ours.
    must(os::set_modified(set, written_at + 1us));
    EXPECT_FALSE(next_run.holds(set));
    EXPECT_EQ(next_run.written_over(set, 0), "merge 1");
}

TEST_F(OwnWritesFile, ADamagedFileIsSetAsideAndOneThatCannotBeReadIsNeverReplaced) {
    // Each case prepares the file and returns whatever must stay alive for that state to last. The
    // first two need nothing held and return null.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<void>()>>> cases{
        {"missing", [] { return nullptr; }},
        {"damaged", [&] { return put_file(file, "{\"cut off"), nullptr; }},
        {"unreadable", [&] { return put_file(file, "{}"), make_unreadable(file); }},
    };
    for (const auto& [what, make] : cases) {
        // Clears what the case before left behind. The result is ignored because the first case
        // finds no file to remove.
        std::ignore = os::remove_tree(folder / "own-writes.json");
        for (const auto& copy : damaged_copies()) must(os::remove_file(copy));
        {
            // Declared before writes and so destroyed after it: the file stays unreadable until
            // the first run is over, and the next run can read it again.
            const auto held = make();
            link::OwnWrites writes;
            writes.keep_in(file);
            writes.record(set, 0, "merge 2");
            EXPECT_TRUE(writes.holds(set)) << what;
        }

        link::OwnWrites next_run;
        next_run.keep_in(file);
        if (what == "unreadable") {
            // The first run knew of its write only in memory, so the file is untouched and the
            // next run knows nothing of it.
            EXPECT_EQ(contents_of(file), "{}");
            EXPECT_FALSE(next_run.holds(set));
        } else {
            EXPECT_TRUE(next_run.awaits_loading(set, 0)) << what;
        }
        const auto copies = damaged_copies();
        ASSERT_EQ(copies.size(), what == "damaged" ? 1U : 0U) << what;
        if (what == "damaged") {
            EXPECT_EQ(contents_of(copies.front()), "{\"cut off");
        }
    }
}

}  // namespace
}  // namespace tessolar::test
