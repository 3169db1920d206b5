#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "desktop/event_loop.h"
#include "desktop/support/recorded.h"

namespace tessolar::test {

/// An event loop on a thread of its own, so that it goes on while the test waits for something else.
class MainThread : public desktop::EventLoop {
public:
    MainThread();

    /// One entry for each request to exit. The loop itself goes on until it is destroyed.
    Recorded<bool> exits;

    void post(std::function<void()> task) override;
    void exit() override { exits.add(true); }

    /// Runs `task` on the loop's thread, after everything posted before it, and gives what it returns.
    template <class Task>
    std::invoke_result_t<Task> call(Task task) {
        const auto packaged = std::make_shared<std::packaged_task<std::invoke_result_t<Task>()>>(std::move(task));
        auto outcome = packaged->get_future();
        post([packaged] { (*packaged)(); });
        return outcome.get();
    }

    /// Returns when everything posted so far has run.
    void settle() {
        call([] {});
    }

private:
    void run(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::deque<std::function<void()>> tasks_;
    std::jthread thread_;
};

}  // namespace tessolar::test
