#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "desktop/reply.h"

namespace tessolar::desktop {

/// The main thread, on which everything that touches a window or the tray has to run. Callable from any thread.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    /// Has `task` run on the main thread, in the order posted. On the main thread itself it runs inside this call, so
    /// release the locks that it takes first. Once the loop has ended, tasks are dropped.
    virtual void post(std::function<void()> task) = 0;

    /// Ends the loop; the application then shuts down and the process exits with code 0.
    virtual void exit() = 0;
};

/// Runs `question` on the main thread and waits for what it returns. Gives nothing when the calling thread is told to
/// stop first; `question` may still run afterwards, so it must not refer to the caller's locals.
template <class Question>
[[nodiscard]] std::optional<std::invoke_result_t<Question>> ask_main_thread(EventLoop& loop, Question question) {
    const Reply<std::invoke_result_t<Question>> reply;
    loop.post([reply, question = std::move(question)] { reply.give(question()); });
    return reply.wait();
}

}  // namespace tessolar::desktop
