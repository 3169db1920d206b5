#include "base/support/test_clock.h"

#include <algorithm>
#include <utility>

#include "base/scope_exit.h"
#include "base/signal.h"
#include "base/stop.h"
#include "base/support/eventually.h"

namespace tessolar::test {

WallTime TestClock::now() const {
    return state_.lock()->wall;
}

Instant TestClock::steady_now() const {
    return state_.lock()->steady;
}

bool TestClock::sleep_for(Duration pause) {
    state_.lock()->sleeps.push_back(pause);
    if (holds_sleeps_ && std::this_thread::get_id() != test_thread_) {
        Signal never;
        wait_for(never, pause);
    } else {
        advance(pause);
        std::this_thread::yield();
    }
    return !stop_requested();
}

bool TestClock::wait_for(Signal& signal, Duration limit) {
    const auto deadline = [&] {
        const auto state = state_.lock();
        return state->deadlines.emplace_back(state->steady + limit);
    }();
    const ScopeExit leave([&] {
        const auto state = state_.lock();
        state->deadlines.erase(std::ranges::find(state->deadlines, deadline));
    });

    while (!signal.wait_real_time(2ms)) {
        if (stop_requested() || steady_now() >= deadline) return false;
    }
    return true;
}

void TestClock::advance(Duration step) {
    const auto state = state_.lock();
    state->steady += step;
    state->wall += step;
}

void TestClock::set_wall_time(WallTime time) {
    state_.lock()->wall = time;
}

std::size_t TestClock::waiters() const {
    const auto state = state_.lock();
    const auto is_ahead = [&](Instant deadline) { return deadline > state->steady; };
    return static_cast<std::size_t>(std::ranges::count_if(state->deadlines, is_ahead));
}

bool TestClock::await_waiters(std::size_t count) const {
    return eventually([&] { return waiters() >= count; });
}

}  // namespace tessolar::test
