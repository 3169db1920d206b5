#include "base/stop.h"

#include <utility>

namespace tessolar {
namespace {

// A plain pointer, because MinGW runs the destructors of thread-local objects after it has freed their memory.
thread_local const StopScope* innermost = nullptr;

}  // namespace

std::stop_token current_stop_token() {
    return innermost != nullptr ? innermost->token_ : std::stop_token();
}

StopScope::StopScope(std::stop_token token) : token_(std::move(token)), outer_(std::exchange(innermost, this)) {}

StopScope::~StopScope() {
    innermost = outer_;
}

}  // namespace tessolar
