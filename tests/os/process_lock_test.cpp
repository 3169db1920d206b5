/*
 * Checks that a lock file has one holder at a time, within a process and between processes, and
 * that the lock ends with its holder. Child processes take the lock and print the outcome, which
 * the tests read before going on.
 */
#include "os/process_lock.h"

#include <gmock/gmock.h>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "os/process.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

std::unique_ptr<os::Child> start_holder(const Path& file) {
    return must(os::Child::start({.program = built_program("os_test_child"),
                                  .arguments = {"hold-lock", to_text(file)},
                                  .output = os::Stream::pipe}));
}

TEST(ProcessLock, OneHolderAtATimeUntilItLetsGo) {
    const TempFolder folder;
    const auto file = folder / "instance.lock";
    {
        const auto held = must(os::ProcessLock::try_take(file));
        ASSERT_TRUE(held);
        // Refused even inside the same process, where POSIX record locks, for one, would let the
        // second attempt through.
        EXPECT_FALSE(must(os::ProcessLock::try_take(file)));
    }
    EXPECT_TRUE(must(os::ProcessLock::try_take(file)));
}

TEST(ProcessLock, GoesWithAProcessThatIsKilled) {
    const TempFolder folder;
    const auto file = folder / "instance.lock";
    const auto holder = start_holder(file);
    // Waits until the child really has the lock; without this the attempt below could come first
    // and win.
    ASSERT_EQ(must(holder->output().read_line()), "holding");
    EXPECT_FALSE(must(os::ProcessLock::try_take(file)));
    const auto second = start_holder(file);
    EXPECT_EQ(must(second->output().read_line()), "refused");
    second->kill();  // in case it holds the lock after all
    second->wait();

    holder->kill();
    // The lock is tried again only after the holder has ended, not merely been told to.
    holder->wait();
    EXPECT_TRUE(must(os::ProcessLock::try_take(file)));
}

TEST(ProcessLock, AFolderThatIsMissingIsAFailure) {
    const TempFolder folder;
    // The result itself is a failure here, whereas a lock held by another gives a success with
    // nothing in it.
    EXPECT_FALSE(os::ProcessLock::try_take(folder / "gone" / "instance.lock"));
}

}  // namespace
}  // namespace tessolar::test
