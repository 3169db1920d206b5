/*
 * Takes each message of the script to the place that waits for it, chosen by its `type`. Shared
 * state is changed under its own lock, which is released before waiting threads are notified and
 * before the web application and the handlers are told. So a handler may read the link without
 * meeting a lock that is still held here.
 */
#include "link/messages.h"

#include "base/diagnostics.h"
#include "json/write.h"
#include "link/requests.h"

namespace tessolar::link {
namespace {

constexpr std::string_view link_protocol_version = "0.0.1";
constexpr std::size_t max_stored_probe_results = 100;

// None for a missing or empty path, so a message that names no set clears the path in the status.
std::optional<Path> set_named_in(const json::Value& message) {
    const auto& path = message["set"]["path"].text();
    return path.empty() ? std::nullopt : std::optional(to_path(path));
}

Result<> on_hello(LiveLink& link, const json::Value& message, const LinkHandlers& handlers) {
    // Carried out of the locked block, so that the own-writes lock is not taken while the status
    // is locked.
    std::uint64_t hellos_so_far = 0;
    {
        const auto status = link.status.lock();
        status->connected = true;
        status->script_version = message["script"].as_string();
        status->live_version = message["live"].as_string();
        status->set_path = set_named_in(message);
        status->loaded_at = link.clock.now();
        status->playing.reset();
        hellos_so_far = ++status->hello_count;
    }
    // Comes before the notification, so that a thread woken by it already finds our earlier writes
    // marked as loaded.
    link.own_writes.note_hello(hellos_so_far);
    link.changes.notify();
    TRY(send_to_live(link, "hello_ack", {{"app", link_protocol_version}}));
    report_status_change(link, handlers);
    return {};
}

void on_saved_or_changed(LiveLink& link, const json::Value& message, const LinkHandlers& handlers) {
    const auto set = set_named_in(message);
    // Live reports our own writes too. Leaving here keeps `set_path` and `saved_at` as they were
    // and the save hook uncalled.
    if (set && link.own_writes.holds(*set)) return;
    {
        const auto status = link.status.lock();
        status->set_path = set;
        status->saved_at = link.clock.now();
    }
    link.changes.notify();

    if (set && message["type"] == "saved") {
        // Asked now: once Live has loaded what it saved, it says hello again.
        const auto written_over = link.own_writes.written_over(*set, link_hello_count(link));
        // Only the web application hears of a save here; the handlers get it through `saved` and
        // not through `status_changed`.
        emit_live_status(link);
        const auto& uids = message["uids"];
        link.saves.hand_on(
            link.threads, handlers.saved,
            {.set = *set, .uids = uids.is_object() ? std::optional(uids) : std::nullopt, .written_over = written_over});
    } else {
        report_status_change(link, handlers);
    }
}

void on_probe_result(LiveLink& link, const json::Value& message) {
    diagnose("[live] probe: {}", json::compact(message));
    {
        // Later results are the ones dropped: a probe that lost an earlier failed check and still saw its "done" would
        // pass.
        const auto probe = link.probe.lock();
        // The id keeps late results of an earlier probe out of the one under way.
        if (!*probe || message["id"] != (*probe)->id || (*probe)->results.size() >= max_stored_probe_results) return;
        (*probe)->results.push_back(message);
    }
    link.changes.notify();
}

void on_sound_result(LiveLink& link, const json::Value& message) {
    {
        const auto replies = link.replies.lock();
        // Only an id that `request_live_sound` has entered is found. It erases the entry when it
        // returns, so an answer that comes after its time limit is dropped here.
        const auto awaited = message["id"].is_string() ? replies->find(message["id"].text()) : replies->end();
        if (awaited == replies->end()) return;
        awaited->second = message;
    }
    link.changes.notify();
}

}  // namespace

Result<> handle_message(LiveLink& link, const json::Value& message, const LinkHandlers& handlers) {
    const auto& type = message["type"].text();
    // The only message that is answered, and so the only one whose handling can fail.
    if (type == "hello") return on_hello(link, message, handlers);

    if (type == "saved" || type == "set_changed") {
        on_saved_or_changed(link, message, handlers);
    } else if (type == "transport") {
        link.status.lock()->playing = message["playing"].as_bool();
    } else if (type == "session_state") {
        handlers.session_state(message);
    } else if (type == "pointer") {
        handlers.pointer(message);
    } else if (type == "sound_result") {
        on_sound_result(link, message);
    } else if (type == "probe_result") {
        on_probe_result(link, message);
    } else if (type == "error") {
        diagnose("[live] script error: {}", json::compact(message));
    }
    return {};
}

void report_status_change(const LiveLink& link, const LinkHandlers& handlers) {
    emit_live_status(link);
    handlers.status_changed();
}

}  // namespace tessolar::link
