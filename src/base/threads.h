#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <expected>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/stop.h"

namespace tessolar {

using Job = std::move_only_function<void()>;

/// Hears of an exception that escaped a job, on that job's thread and while the exception is being handled.
using FaultHandler = std::function<void(std::string_view job_name, const std::exception_ptr& fault)>;

std::string describe_fault(const std::exception_ptr& fault);

/// Owns the background threads of one computer. Its owner calls `stop_and_join` before destroying anything that
/// they refer to.
class Threads {
public:
    explicit Threads(FaultHandler on_fault = {}) : on_fault_(std::move(on_fault)) {}
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() { stop_and_join(); }

    /// Runs the job on a new thread, or drops it once `stop_and_join` has begun. Throws when no thread can be had.
    void spawn(std::string name, Job job);

    /// Runs the job on the calling thread; false when an exception escaped it, which is then reported.
    bool run_guarded(std::string_view name, Job job) const;

    /// Waits until no thread runs.
    void wait_until_idle();

    /// Asks every thread to stop, and waits until they have.
    void stop_and_join();

private:
    using ThreadList = std::list<std::thread>;

    void retire(ThreadList::iterator thread);
    void join_retired();

    FaultHandler on_fault_;
    std::stop_source stop_;
    std::mutex mutex_;
    std::condition_variable thread_retired_;
    ThreadList running_;
    ThreadList retired_;
};

/// A thread that helps the calling one for the length of a scope. It is asked to stop when its parent is, and when the
/// scope ends.
class [[nodiscard]] ScopedThread {
public:
    explicit ScopedThread(Job job);
    ~ScopedThread();

    /// Waits for the job to end by itself, and throws whatever escaped it.
    void join();

private:
    std::stop_source stop_;
    std::stop_callback<std::function<void()>> follow_parent_;
    std::exception_ptr fault_;
    std::thread thread_;
};

/// Runs `work` on that many threads at once, and returns when all have finished.
void run_parallel(std::size_t thread_count, const std::function<void()>& work);

/// Runs `step(index)` once for each index below `count`, on up to `thread_count` threads at once, and returns when all
/// have finished. `step` answers a `Result<void, E>`: the first failure stops the threads from taking more, and is the
/// result.
template <class Step>
auto run_each_parallel(std::size_t thread_count, std::size_t count, Step&& step) {
    using Outcome = std::invoke_result_t<Step&, std::size_t>;
    std::atomic<std::size_t> next = 0;
    Guarded<std::optional<typename Outcome::error_type>> first_failure;
    run_parallel(std::min(thread_count, count), [&] {
        for (auto index = next++; index < count && !first_failure.lock()->has_value(); index = next++) {
            auto done = step(index);
            if (done) continue;
            if (const auto first = first_failure.lock(); !first->has_value()) *first = std::move(done).error();
        }
    });
    if (auto failure = first_failure.copy()) return Outcome(std::unexpected(*std::move(failure)));
    return Outcome();
}

/// The body of a background loop: until the thread is to stop, runs the step and waits as long as it answers, or
/// until `wake` is raised.
void run_steps(Clock& clock, const std::function<Duration()>& step, Signal* wake = nullptr);

}  // namespace tessolar
