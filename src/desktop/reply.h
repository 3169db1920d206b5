#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/stop.h"

namespace tessolar::desktop {

/// One answer on its way from the user interface to a waiting thread. Copies share it, so either side may go first.
template <class T>
class Reply {
public:
    /// Hands the answer over. Only the first one counts.
    void give(T answer) const {
        const std::scoped_lock lock(state_->mutex);
        if (!state_->answer) state_->answer.emplace(std::move(answer));
        state_->given.notify_all();
    }

    /// Waits for the answer. Gives nothing when the calling thread is told to stop first.
    [[nodiscard]] std::optional<T> wait() const {
        std::unique_lock lock(state_->mutex);
        state_->given.wait(lock, current_stop_token(), [this] { return state_->answer.has_value(); });
        return state_->answer;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any given;
        std::optional<T> answer;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tessolar::desktop
