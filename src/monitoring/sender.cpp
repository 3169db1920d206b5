#include "monitoring/sender.h"

#include <utility>

#include "base/stamps.h"
#include "json/write.h"

namespace tessolar::monitoring {

namespace {

/// A line about the envelope, a line about its one item, and the item.
std::string envelope_of(const Report& report, WallTime now) {
    const bool is_event = report.kind == Report::Kind::event;
    const auto item = json::compact(report.payload);
    json::Value header = json::Object{{"sent_at", format_utc_timestamp(now)}};
    if (is_event) header.set("event_id", report.payload["event_id"]);
    const json::Value item_header = json::Object{{"type", is_event ? "event" : "session"}, {"length", item.size()}};
    return formatted("{}\n{}\n{}\n", json::compact(header), json::compact(item_header), item);
}

/// What the service's rate limits call it.
std::string_view category_of(const Report& report) {
    return report.kind == Report::Kind::event ? "error" : "session";
}

}  // namespace

Sender::Sender(Endpoint endpoint, const http::Options& options, Clock& clock)
    : endpoint_(std::move(endpoint)), client_name_(options.user_agent), client_(options), clock_(clock) {}

void Sender::send(Report report) {
    const auto queue = queue_.lock();
    if (queue->reports.size() >= queue_limit) return;
    queue->reports.push_back(std::move(report));
    if (queue->is_sending) return;

    queue->is_sending = threads_.run_guarded("start sending reports", [this] {
        threads_.spawn("send reports", [this] {
            while (const auto next = take_next()) threads_.run_guarded("send a report", [&] { post(*next); });
        });
    });
}

void Sender::discard_pending() {
    queue_.lock()->reports.clear();
}

void Sender::flush(Duration limit) {
    const auto start = clock_.steady_now();
    const auto is_sending = [this] { return queue_.lock()->is_sending; };
    while (is_sending() && clock_.wait_for(drained_, limit - clock_.since(start))) {
    }
}

std::optional<Report> Sender::take_next() {
    const auto queue = queue_.lock();
    if (queue->reports.empty()) {
        queue->is_sending = false;
        drained_.raise();
        return std::nullopt;
    }
    auto next = std::move(queue->reports.front());
    queue->reports.pop_front();
    return next;
}

void Sender::post(const Report& report) {
    if (limits_.is_limited(clock_.steady_now(), category_of(report))) return;

    const auto authorization =
        formatted("Sentry sentry_version=7, sentry_key={}, sentry_client={}", endpoint_.public_key, client_name_);
    const auto answer = client_.send({
        .method = http::Method::post,
        .url = endpoint_.envelope_url,
        .headers = {{"Content-Type", "application/x-sentry-envelope"}, {"X-Sentry-Auth", authorization}},
        .body = envelope_of(report, clock_.now()),
    });
    if (!answer) return;

    const int status = answer->status();
    limits_.update(clock_.steady_now(), status, answer->header("X-Sentry-Rate-Limits"), answer->header("Retry-After"));
    const bool might_be_taken_later = status == 429 || status >= 500;
    if (report.on_settled && !might_be_taken_later) report.on_settled();
}

}  // namespace tessolar::monitoring
