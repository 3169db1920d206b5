/*
 * Runs jobs on threads that see a stop token through `current_stop_token`, and catches what
 * escapes them. `Threads` moves a finished thread from `running_` to `retired_`, because a thread
 * cannot join itself; a later spawn or wait joins it. `ScopedThread` instead keeps the exception
 * for its parent, and `run_parallel` builds on that.
 */
#include "base/threads.h"

#include <utility>

#include "base/diagnostics.h"
#include "base/scope_exit.h"
#include "base/signal.h"

namespace tessolar {

std::string describe_fault(const std::exception_ptr& fault) {
    try {
        // Throwing the exception again is how its type is found out; `fault` must not be null.
        std::rethrow_exception(fault);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an unknown exception";
    }
}

void Threads::spawn(std::string name, Job job) {
    join_retired();

    // Held until the thread is stored in its place, so that even a very short job waits in
    // `retire` until there is a thread to move.
    const std::scoped_lock lock(mutex_);
    // Tested under the lock: a spawn that gets past this has listed its thread before
    // `stop_and_join` can find the list empty.
    if (stop_.stop_requested()) return;
    const auto place = running_.emplace(running_.end());
    // If the thread cannot be started, an abandoned place would keep `wait_until_idle` waiting
    // forever.
    ScopeExit give_place_up([&] { running_.erase(place); });
    *place = std::thread([this, place, name = std::move(name), job = std::move(job)]() mutable {
        const StopScope scope(stop_.get_token());
        // Handing the job over destroys it, and whatever it owns, before the thread counts as
        // retired.
        run_guarded(name, std::exchange(job, nullptr));
        retire(place);
    });
    give_place_up.dismiss();
}

bool Threads::run_guarded(std::string_view name, Job job) const {
    try {
        job();
        return true;
    } catch (...) {
        const auto fault = std::current_exception();
        // The handler comes first: describing the fault throws it again, which hides where it came from.
        if (on_fault_) on_fault_(name, fault);
        diagnose("[fault] {}: {}", name, describe_fault(fault));
        return false;
    }
}

// Must not be called from a job of the same object, whose own thread would still be in `running_`.
void Threads::wait_until_idle() {
    {
        std::unique_lock lock(mutex_);
        thread_retired_.wait(lock, [this] { return running_.empty(); });
    }
    join_retired();
}

void Threads::stop_and_join() {
    stop_.request_stop();
    wait_until_idle();
}

void Threads::retire(ThreadList::iterator thread) {
    const std::scoped_lock lock(mutex_);
    // Splicing moves the list node itself, so nothing is allocated and the iterator stays valid.
    retired_.splice(retired_.end(), running_, thread);
    thread_retired_.notify_all();
}

void Threads::join_retired() {
    // A retired thread has left the lock for the last time, so joining it under the lock cannot block for long.
    const std::scoped_lock lock(mutex_);
    for (auto& thread : retired_) thread.join();
    retired_.clear();
}

// The order of the members matters. `stop_` comes before the callback, which runs at once if the
// parent was already asked to stop, and `fault_` before the thread that may write to it.
ScopedThread::ScopedThread(Job job)
    : follow_parent_(current_stop_token(), [this] { stop_.request_stop(); }),
      thread_([this, job = std::move(job)]() mutable {
          const StopScope scope(stop_.get_token());
          try {
              job();
          } catch (...) {
              fault_ = std::current_exception();
          }
      }) {}

ScopedThread::~ScopedThread() {
    stop_.request_stop();
    if (thread_.joinable()) thread_.join();
    // Reports only a fault that `join` has not already taken and thrown, since a destructor must
    // not throw.
    if (fault_) diagnose("[fault] {}", describe_fault(fault_));
}

void ScopedThread::join() {
    if (thread_.joinable()) thread_.join();
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

void run_parallel(std::size_t thread_count, const std::function<void()>& work) {
    std::list<ScopedThread> threads;
    while (threads.size() < thread_count) threads.emplace_back([&work] { work(); });
    // If one join throws, destroying the list stops and joins the others, so `work` outlives every
    // thread that uses it.
    for (auto& thread : threads) thread.join();
}

void run_steps(Clock& clock, const std::function<Duration()>& step, Signal* wake) {
    // Stands in when there is no `wake`; as nobody raises it, only the time or a stop ends the
    // wait.
    Signal never;
    while (!stop_requested()) clock.wait_for(wake != nullptr ? *wake : never, step());
}

}  // namespace tessolar
