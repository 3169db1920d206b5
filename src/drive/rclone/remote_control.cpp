#include "drive/rclone/remote_control.h"

#include <utility>

#include "base/clock.h"
#include "base/encoding.h"
#include "base/random.h"
#include "http/client.h"
#include "json/write.h"
#include "os/tcp.h"

namespace tessolar::drive {

namespace {

constexpr std::size_t password_bytes = 36;
constexpr Duration call_limit = 5s;

}  // namespace

Result<RcEndpoint> new_rc_endpoint() {
    TRY_ASSIGN(const auto listener, os::TcpListener::on_loopback(0));
    return RcEndpoint{listener->port(), to_base64_url(random_bytes(password_bytes))};
}

Result<> rc_call(const RcEndpoint& endpoint, std::string_view path, const json::Value& body) {
    http::Options options;
    options.overall_timeout = call_limit;

    http::Request request;
    request.method = http::Method::post;
    request.url = formatted("http://127.0.0.1:{}/{}", endpoint.port, path);
    request.headers = {{"Authorization", basic_auth_value(rc_user, endpoint.password)},
                       {"Content-Type", "application/json"}};
    request.body = json::compact(body);

    const auto answer = http::Client(std::move(options)).send(std::move(request));
    if (!answer) return fail("rc {} could not connect", path);
    if (answer->status() >= 400) return fail("rc {} answered {}", path, answer->status());
    return {};
}

}  // namespace tessolar::drive
