/*
 * Speaks to a running rclone over HTTP on the loopback address. `new_rc_endpoint` picks the port
 * and password that the mount command hands to rclone, and `rc_call` uses the same pair to sign in
 * to it. Each call makes its own client and shares no state with others.
 */
#include "drive/rclone/remote_control.h"

#include <utility>

#include "base/clock.h"
#include "base/encoding.h"
#include "base/random.h"
#include "http/client.h"
#include "json/read.h"
#include "json/write.h"
#include "os/tcp.h"

namespace tessolar::drive {

namespace {

// A multiple of three, so Base64 needs no padding: 36 bytes become 48 characters.
constexpr std::size_t password_bytes = 36;
constexpr Duration call_limit = 5s;
/// Its answers are small; anything larger is not rclone speaking.
constexpr std::size_t answer_limit = 1 << 20;

}  // namespace

Result<RcEndpoint> new_rc_endpoint() {
    // Port 0 lets the system choose. The listener lasts only until the return, since rclone has to
    // bind the port itself.
    TRY_ASSIGN(const auto listener, os::TcpListener::on_loopback(0));
    return RcEndpoint{listener->port(), to_base64_url(random_bytes(password_bytes))};
}

Result<json::Value> rc_call(const RcEndpoint& endpoint, std::string_view path, const json::Value& body) {
    http::Options options;
    options.overall_timeout = call_limit;

    http::Request request;
    request.method = http::Method::post;
    request.url = formatted("http://127.0.0.1:{}/{}", endpoint.port, path);
    request.headers = {{"Authorization", basic_auth_value(rc_user, endpoint.password)},
                       {"Content-Type", "application/json"}};
    request.body = json::compact(body);

    auto answer = http::Client(std::move(options)).send(std::move(request));
    if (!answer) return fail("rc {} could not connect", path);
    // The error texts name the order and the status, never the endpoint, whose password must not
    // get out.
    if (answer->status() >= 400) return fail("rc {} answered {}", path, answer->status());
    const auto text = answer->read_all(answer_limit);
    if (!text) return fail("rc {} broke off its answer", path);
    auto value = json::parse(*text);
    if (!value) return fail("rc {} answered something else than JSON", path);
    return *std::move(value);
}

std::optional<std::uint64_t> uploads_waiting(const RcEndpoint& endpoint) {
    const auto stats = rc_call(endpoint, "vfs/stats", json::Object{});
    if (!stats) return std::nullopt;
    const auto& cache = (*stats)["diskCache"];
    const auto queued = cache["uploadsQueued"].as_u64();
    const auto in_progress = cache["uploadsInProgress"].as_u64();
    // One missing number makes the whole count unknown, not 0. With 2 queued and 1 in progress the
    // answer is 3.
    if (!queued || !in_progress) return std::nullopt;
    return *queued + *in_progress;
}

}  // namespace tessolar::drive
