#pragma once

#include <mutex>
#include <utility>

namespace tessolar {

/// A value that cannot be reached without its lock.
template <class T>
class Guarded {
public:
    /// Points to the value, and holds the lock for as long as it lives.
    template <class Value>
    class [[nodiscard]] Locked {
    public:
        Locked(std::mutex& mutex, Value& value) : lock_(mutex), value_(&value) {}

        Value& operator*() const { return *value_; }
        Value* operator->() const { return value_; }

    private:
        std::unique_lock<std::mutex> lock_;
        Value* value_;
    };

    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}

    Locked<T> lock() { return {mutex_, value_}; }
    Locked<const T> lock() const { return {mutex_, value_}; }

    T copy() const { return *lock(); }
    void set(T value) { *lock() = std::move(value); }
    T exchange(T value) { return std::exchange(*lock(), std::move(value)); }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace tessolar
