/*
 * Answers questions about the link from the state that its threads share. Callers get copies taken
 * under the lock of `status`, so what they hold can be out of date by the next message. Two
 * functions join that state with the record of our own writes.
 */
#include "link/live_link.h"

#include <utility>

#include "base/stamps.h"

namespace tessolar::link {
namespace {

std::optional<std::string> time_text(const std::optional<WallTime>& time) {
    return time ? std::optional(format_utc_timestamp(*time)) : std::nullopt;
}

}  // namespace

LinkStatus link_status(const LiveLink& link) {
    return link.status.copy();
}

bool is_connected(const LiveLink& link) {
    return link.status.lock()->connected;
}

std::optional<Path> live_set_path(const LiveLink& link) {
    return link.status.lock()->set_path;
}

std::uint64_t link_hello_count(const LiveLink& link) {
    return link.status.lock()->hello_count;
}

// Works on one copy, so that the fields belong to the same moment. `starting` is worked out on
// each call: a Live first seen 359 s ago without a script counts as starting, one seen 360 s ago
// does not.
LiveStatus live_status(const LiveLink& link) {
    const auto status = link_status(link);
    return {
        .connected = status.connected,
        .script_version = status.script_version,
        .live_version = status.live_version,
        .set_path = status.set_path ? std::optional(to_text(*status.set_path)) : std::nullopt,
        .saved_at = time_text(status.saved_at),
        .loaded_at = time_text(status.loaded_at),
        .starting = !status.connected && status.live_seen_since &&
                    link.clock.since(*status.live_seen_since) < live_start_window,
    };
}

void emit_live_status(const LiveLink& link) {
    link.events.emit("collab://live", live_status(link));
}

void expect_own_write(LiveLink& link, const Path& set, std::string writer) {
    link.own_writes.record(set, link_hello_count(link), std::move(writer));
}

bool holds_replaced_set(const LiveLink& link) {
    // The one copy gives a path and a count that belong together.
    const auto status = link_status(link);
    return status.set_path && link.own_writes.awaits_loading(*status.set_path, status.hello_count);
}

void hold_link_until(LiveLink& link, Duration from_now) {
    link.hold_until.set(link.clock.steady_now() + from_now);
}

}  // namespace tessolar::link
