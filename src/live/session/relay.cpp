/*
 * Asks the relay about a room, and keeps the script supplied with fresh passes while a session
 * lasts. `get_room_info` checks the relay's address before the pass is sent and turns failures
 * into messages for the user. The renewal has a thread of its own, bound to one session by its
 * generation, and ends by itself once that session is gone.
 */
#include "live/session/relay.h"

#include "base/diagnostics.h"
#include "base/text.h"
#include "http/client.h"
#include "http/url.h"
#include "json/read.h"
#include "link/requests.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

constexpr Duration relay_timeout = 10s;
constexpr std::size_t room_info_limit = std::size_t{10} * 1024 * 1024;
constexpr Duration renew_every = 720s;
// Much shorter than `renew_every`, so that the thread notices the end of its session within
// seconds rather than minutes.
constexpr Duration session_check_every = 5s;

// Plain http passes only for these two names of this computer, where the pass crosses no network.
// An address that cannot be parsed is refused.
bool keeps_pass_secret(std::string_view relay) {
    const auto url = http::parse_url(relay);
    if (!url) return false;
    return url->scheme == "https" || (url->scheme == "http" && (url->host == "127.0.0.1" || url->host == "localhost"));
}

Result<> renew_relay_pass(Live& live, std::string_view project_id) {
    TRY_ASSIGN(auto client, collab::api_client(live.collab));
    TRY_ASSIGN(const auto renewed, service::api_post_relay_pass(client, project_id));
    // The result tells only whether the service gave a pass, not whether the script received it.
    std::ignore = link::send_to_live(live.link, "session_pass", {{"pass", renewed.pass}});
    return {};
}

void renew_relay_pass_loop(Live& live, std::string_view project_id, std::uint64_t generation, Instant issued) {
    // The project alone would not do: after leaving and joining again, the old loop would go on
    // beside the new one. The generation tells the two apart.
    const auto session_lasts = [&] {
        const auto session = live.session.get();
        return session && session->generation == generation && !stop_requested();
    };
    for (Signal never; session_lasts(); live.clock.wait_for(never, session_check_every)) {
        if (live.clock.since(issued) < renew_every) continue;
        // Set before the request, so a failed renewal is tried again after another 720 seconds and
        // not at the next check.
        issued = live.clock.steady_now();
        if (const auto renewed = renew_relay_pass(live, project_id); !renewed) {
            diagnose("[live] could not renew the relay pass: {}", renewed.error());
        }
    }
}

}  // namespace

Result<RoomInfo> get_room_info(const service::RelayPass& pass, http::Options options) {
    if (!keeps_pass_secret(pass.url)) return fail("Live work is not set up on this server yet.");
    const auto unreachable = fail("Could not reach live work. Check your connection and try again.");

    options.connect_timeout = options.stall_timeout = relay_timeout;
    const http::Client client(std::move(options));
    auto response = client.send({
        .url = formatted("{}/rooms/{}/info", trim_end(pass.url, "/"), pass.room),
        .headers = {{"Authorization", "Bearer " + pass.pass}},
    });
    // Has to come before the general check, which would report a 403 as a connection problem.
    if (response && response->status() == 403) return fail("You are not in this project's live work.");
    if (!response || response->status() >= 400) return unreachable;
    const auto body = response->read_all(room_info_limit);
    if (!body) return unreachable;

    auto room = json::from_text<RoomInfo>(*body);
    if (!room) return fail("Live work sent an answer this app does not understand.");
    return room;
}

void start_relay_pass_renewal(Live& live, std::string project_id, std::uint64_t generation) {
    live.collab.threads.spawn("relay pass",
                              [&live, id = std::move(project_id), generation, issued = live.clock.steady_now()] {
                                  renew_relay_pass_loop(live, id, generation, issued);
                              });
}

}  // namespace tessolar::live
