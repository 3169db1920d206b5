#pragma once

#include <utility>

namespace tessolar {

/// Runs an action when the scope is left, however that happens, unless it was dismissed.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    ~ScopeExit() {
        if (wanted_) action_();
    }

    void dismiss() { wanted_ = false; }

private:
    Action action_;
    bool wanted_ = true;
};

}  // namespace tessolar
