/*
 * Sends messages to the script and waits for what comes back. A request first enters its id in the
 * shared state, then sends, then sleeps on `changes` until the message thread has filled in the
 * answer, the connection has ended or the time is up. The entry is removed on every way out.
 */
#include "link/requests.h"

#include <algorithm>

#include "base/random.h"
#include "base/scope_exit.h"
#include "json/write.h"

namespace tessolar::link {
namespace {

/// How long a script may leave our bytes unread before it is given up.
constexpr Duration send_limit = 5s;
constexpr Duration set_load_window = 60s;

// A write may take only part of the bytes, or none while the script does not read. The limit is
// looked at only when nothing was taken, so a slow reader that still takes something after 5 s is
// not given up.
Result<> write_all(Clock& clock, os::TcpStream& stream, std::string_view bytes) {
    const auto start = clock.steady_now();
    while (!bytes.empty()) {
        TRY_ASSIGN(const auto written, stream.write_some(bytes));
        bytes.remove_prefix(written);
        if (written == 0 && (clock.since(start) >= send_limit || !clock.sleep_for(10ms))) {
            return fail("failed to write whole buffer");
        }
    }
    return {};
}

json::Array results_of_probe(const LiveLink& link) {
    json::Array results;
    const auto probe = link.probe.lock();
    for (const auto& message : *probe ? (*probe)->results : json::Array{}) {
        results.emplace_back(
            json::Object{{"name", message["name"]}, {"ok", message["ok"]}, {"detail", message["detail"]}});
    }
    return results;
}

// The script's result named "done" closes a probe; without it the results may be incomplete.
bool is_complete(const json::Array& results) {
    return std::ranges::any_of(results, [](const json::Value& result) { return result["name"] == "done"; });
}

}  // namespace

Result<> send_to_live(LiveLink& link, std::string_view type, json::Object members) {
    members.insert_or_assign("v", 1);
    members.insert_or_assign("type", type);
    // The line break ends the message, as the link carries one JSON value per line.
    const auto line = json::compact(json::Value(std::move(members))) + '\n';

    // Held until the whole line is out, so that lines from two threads cannot mix. Another sender
    // may therefore wait for as long as this write takes.
    const auto writer = link.writer.lock();
    if (!*writer) return fail("Live is not connected.");
    if (const auto sent = write_all(link.clock, **writer, line); !sent) {
        (*writer)->shut_down();  // half a line would spoil the next one too; the script connects again
        return fail("Could not send to Live: {}", sent.error());
    }
    return {};
}

std::string to_diagnostic(const LinkRequestError& error) {
    using enum LinkRequestError::Kind;
    if (error.kind == refused) return formatted("Refused({})", json::compact(json::Value(error.reason)));
    return error.kind == silent ? "Silent" : "Gone";
}

Result<json::Value, LinkRequestError> request_live_sound(LiveLink& link, json::Object payload, Duration limit) {
    using enum LinkRequestError::Kind;
    const auto id = random_id();
    payload.insert_or_assign("id", id);
    // Entered before sending, because an answer whose id is not found is dropped.
    link.replies.lock()->insert_or_assign(id, nullptr);
    const ScopeExit forget([&] { link.replies.lock()->erase(id); });
    if (!send_to_live(link, "sound", std::move(payload))) return std::unexpected(LinkRequestError{gone});

    const auto answered = [&] { return !(*link.replies.lock())[id].is_null(); };
    const bool settled = link.changes.wait_for(link.clock, limit, [&] { return answered() || !is_connected(link); });

    // Read again after the wait, so an answer that came just before the link broke or the time ran
    // out still counts. With none, a connection lost after 1 s of a 5 s limit gives `gone`, and 5
    // s without a word give `silent`.
    const auto reply = link.replies.lock()->at(id);
    if (reply.is_null()) return std::unexpected(LinkRequestError{settled ? gone : silent});
    // An answer without `ok` counts as refused too, with "failed" as the reason if it names none.
    if (reply["ok"] != true) {
        return std::unexpected(LinkRequestError{refused, reply["reason"].as_string().value_or("failed")});
    }
    return reply;
}

Result<json::Array> probe_live_script(LiveLink& link, Duration limit) {
    // A second probe would empty the first one's results, and a failed check would then read as passed.
    const std::scoped_lock one_at_a_time(link.probe_lock);
    const auto id = "check-" + random_id();
    // Set before sending, or the first results would find no probe and be dropped.
    link.probe.set(ProbeResults{.id = id, .results = {}});
    const ScopeExit forget([&] { link.probe.set(std::nullopt); });
    TRY(send_to_live(link, "probe", {{"id", id}, {"name", "all"}, {"safe", true}}));

    link.changes.wait_for(link.clock, limit,
                          [&] { return is_complete(results_of_probe(link)) || !is_connected(link); });

    auto results = results_of_probe(link);
    if (!is_complete(results)) return fail("Ableton did not answer. Restart Ableton and try again.");
    // Success means that the probe ran to its end; whether each check passed is in its `ok`.
    return results;
}

bool wait_for_set_loaded(LiveLink& link, const Path& set, std::uint64_t hello_count) {
    const auto is_loaded = [&] {
        const auto status = link_status(link);
        // The path alone would not do, as Live may have shown this set before it was opened again.
        return status.hello_count > hello_count && status.set_path && same_path(*status.set_path, set);
    };
    const auto start = link.clock.steady_now();
    // Waits in rounds of 60 s. A Live that is already connected gets one round; one that is still
    // starting gets further rounds, until 360 s have passed since the call.
    while (!link.changes.wait_for(link.clock, set_load_window, is_loaded)) {
        if (stop_requested() || !live_status(link).starting || link.clock.since(start) >= live_start_window)
            return false;
    }
    return true;
}

}  // namespace tessolar::link
