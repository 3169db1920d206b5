/*
 * Checks that a mark taken from a file stops matching as soon as the file's size or time changes
 * or the file is gone. One mark is taken at the start, and a table of changes is then tried
 * against it one by one.
 */
#include "os/file_mark.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "os/file_system.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::system_clock::time_point some_time(1'700'000'000'123'456'700ns);

TEST(FileMark, AFileIsAsMarkedOnlyWhileItsSizeAndTimeStayAndItCanBeLookedAt) {
    const TempFolder folder;
    const auto file = put_file(folder / "Song.als", "take one");
    must(os::set_modified(file, some_time));
    const auto mark = os::file_mark(file);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(os::still_as_marked(file, mark));

    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"same size, a hundred nanoseconds later", [&] { must(os::set_modified(file, some_time + 100ns)); }},
        {"same time, another size",
         [&] {
             // One byte longer than "take one". Setting the time back leaves the size as the sole
             // difference.
             put_file(file, "take two!");
             must(os::set_modified(file, some_time));
         }},
        {"gone", [&] { must(os::remove_file(file)); }},
    };
    for (const auto& [what, change] : changes) {
        // Brings back the marked size and time, so that a mismatch comes from this change and not
        // from the one before.
        put_file(file, "take one");
        must(os::set_modified(file, some_time));
        change();
        EXPECT_FALSE(os::still_as_marked(file, mark)) << what;
    }
    // A missing file has no mark either, yet two absent marks must not count as a match.
    EXPECT_FALSE(os::still_as_marked(folder / "never there", std::nullopt));
}

}  // namespace
}  // namespace tessolar::test
