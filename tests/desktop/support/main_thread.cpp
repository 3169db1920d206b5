/*
 * Queues tasks from other threads and runs them one after another, in the order of posting, on a
 * thread of its own.
 */
#include "desktop/support/main_thread.h"

namespace tessolar::test {

MainThread::MainThread() : thread_([this](const std::stop_token& stop) { run(stop); }) {}

void MainThread::post(std::function<void()> task) {
    // Queued from the loop's own thread, a `call` would wait for itself.
    if (std::this_thread::get_id() == thread_.get_id()) {
        task();
        return;
    }
    const std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_one();
}

void MainThread::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // After a stop request the wait still gives true while tasks are queued, so these run before
    // the thread ends.
    while (posted_.wait(lock, stop, [this] { return !tasks_.empty(); })) {
        const auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace tessolar::test
