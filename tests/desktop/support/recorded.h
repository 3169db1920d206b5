#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tessolar::test {

/// What a double has been asked to do, in order. Any thread may add to it and look at it.
template <class T>
class Recorded {
public:
    void add(T entry) {
        const std::scoped_lock lock(mutex_);
        entries_.push_back(std::move(entry));
        grown_.notify_all();
    }

    [[nodiscard]] std::vector<T> all() const {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }

    [[nodiscard]] std::optional<T> last() const {
        const std::scoped_lock lock(mutex_);
        return entries_.empty() ? std::nullopt : std::optional<T>(entries_.back());
    }

    [[nodiscard]] std::size_t size() const { return all().size(); }

    /// Everything so far, which is then forgotten.
    std::vector<T> take() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(entries_, {});
    }

    /// Waits until there are `count` entries, and gives all that there are by then or when patience runs out.
    std::vector<T> wait_for(std::size_t count) const {
        std::unique_lock lock(mutex_);
        grown_.wait_for(lock, patience, [&] { return entries_.size() >= count; });
        return entries_;
    }

    /// Waits for the first entry that matches; nothing when patience runs out.
    template <class Matches>
    std::optional<T> wait_for_match(Matches matches) const {
        std::unique_lock lock(mutex_);
        if (!grown_.wait_for(lock, patience, [&] { return std::ranges::any_of(entries_, matches); })) return {};
        return *std::ranges::find_if(entries_, matches);
    }

private:
    static constexpr std::chrono::seconds patience{30};

    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
    std::vector<T> entries_;
};

}  // namespace tessolar::test
