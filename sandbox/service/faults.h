#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "sandbox/service/http.h"

namespace tessolar::sandbox {

/// Stands between a request and its route. It may call `serve` or not, and change what goes in or comes out.
using Fault = std::function<Response(Request& request, const Handler& serve)>;

namespace fault {

/// Answers with this status and body. The request has no effect.
Fault answer(int status, std::string body = {});
/// Answers with the service's error JSON; `details` is JSON text. The request has no effect.
Fault refuse(int status, std::string_view code, std::string_view message = "Refused.", std::string_view details = {});
/// Stays silent until the client gives up or the service stops. The request has no effect.
Fault hang();
/// Closes the connection without an answer. The request has no effect.
Fault drop();
/// The request takes effect, then the connection closes without an answer.
Fault lose_answer();
/// Closes the connection halfway through the body: an upload's body, else the answer's.
Fault break_off();
/// Sends half of the answer's body, then stays silent until the client gives up or the service stops.
Fault stall();
/// Changes one byte of the body: an upload's body, else the answer's.
Fault damage();
/// Runs `action` on the connection's thread, then serves the request. The action may block, and may use the service.
Fault before(std::function<void()> action);

}  // namespace fault

/// Which of the matching requests a fault hits.
struct When {
    int skip = 0;  ///< Let this many pass first.
    int hits = 1;
    double chance = 1.0;
    std::uint32_t seed = 0;
};

constexpr When once() {
    return {};
}
constexpr When times(int count) {
    return {.hits = count};
}
/// Only the `n`th matching request from now on, counted from 1.
constexpr When nth(int n) {
    return {.skip = n - 1};
}
constexpr When always() {
    return times(std::numeric_limits<int>::max());
}
/// The same seed hits the same requests on every system.
constexpr When by_chance(double chance, std::uint32_t seed) {
    return {.hits = always().hits, .chance = chance, .seed = seed};
}

}  // namespace tessolar::sandbox
