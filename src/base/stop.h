#pragma once

#include <stop_token>

namespace tessolar {

/// Tells whether the calling thread is asked to end. Waits and network calls watch it, so the flows above them need
/// not hand it along. A thread that was given none, such as the main thread, is never asked.
std::stop_token current_stop_token();

inline bool stop_requested() {
    return current_stop_token().stop_requested();
}

/// Makes a token the calling thread's own until the scope ends.
class [[nodiscard]] StopScope {
public:
    explicit StopScope(std::stop_token token);
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;
    ~StopScope();

private:
    friend std::stop_token current_stop_token();

    std::stop_token token_;
    const StopScope* outer_;
};

}  // namespace tessolar
