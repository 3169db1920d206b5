/*
 * Runs jobs on real threads to check three things about Threads: a stop ends waits, an escaped
 * exception is reported, and a stepped loop keeps its pace.
 */
#include "base/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "base/format.h"
#include "base/signal.h"
#include "base/support/eventually.h"
#include "base/support/test_clock.h"

namespace tessolar::test {
namespace {

TEST(Threads, StoppingCutsEveryWaitShortAndStartsNothingMore) {
    SystemClock clock;
    Threads threads;
    std::atomic<int> cut_short = 0;
    threads.spawn("sleeper", [&] { cut_short += clock.sleep_for(24h) ? 0 : 1; });
    threads.spawn("parent", [&] { run_parallel(3, [&] { cut_short += Signal().wait() ? 0 : 1; }); });

    threads.stop_and_join();
    threads.spawn("late", [&] { cut_short = -1; });
    threads.wait_until_idle();
    // One comes from the sleeper and three from the helpers of "parent". If "late" had run after
    // the stop, the value would be -1.
    EXPECT_EQ(cut_short, 4);
}

TEST(Threads, ReportAnExceptionThatEscapesAJobOrItsHelpers) {
    std::string report;
    Threads threads([&](auto name, const auto& fault) { report = formatted("{}: {}", name, describe_fault(fault)); });
    // The throw happens in a helper, so it has to travel through run_parallel into the job before
    // it can be reported under the job's name.
    threads.spawn("download", [] { run_parallel(2, [] { throw std::runtime_error("broken"); }); });
    threads.wait_until_idle();
    EXPECT_EQ(report, "download: broken");
}

TEST(Threads, ALoopStepsWhenItsPauseIsOverOrItIsWoken) {
    TestClock clock;
    Signal wake;
    std::atomic<int> steps = 0;
    const auto step = [&] {
        if (++steps == 2) wake.raise();  // while the loop is busy, which must not lose it
        return Duration(30s);
    };
    Threads threads;
    threads.spawn("loop", [&] { run_steps(clock, step, &wake); });

    ASSERT_TRUE(clock.await_waiters());
    EXPECT_EQ(steps, 1);
    clock.advance(30s);
    // Step 2 follows the 30 s pause, and the wake raised inside it brings step 3 without another
    // advance of the clock.
    EXPECT_TRUE(eventually([&] { return steps == 3; }));
}

}  // namespace
}  // namespace tessolar::test
