/*
 * Keeps emitted events both parsed and as text, and finds them again by name, at once or by
 * waiting.
 */
#include "desktop/support/recording_events.h"

#include "json/read.h"

namespace tessolar::test {

void RecordingEvents::emit_json(std::string_view event, std::string payload) {
    auto parsed = json::parse(payload).value();
    events.add({std::string(event), std::move(parsed), std::move(payload)});
}

std::vector<json::Value> RecordingEvents::payloads(std::string_view event) const {
    std::vector<json::Value> found;
    // `all` gives a copy, so moving payloads out of it leaves the record whole.
    for (auto& emitted : events.all()) {
        if (emitted.name == event) found.push_back(std::move(emitted.payload));
    }
    return found;
}

std::optional<json::Value> RecordingEvents::wait_for(std::string_view event,
                                                     const std::function<bool(const json::Value&)>& matches) const {
    // An empty `matches` takes the first event of that name. The test runs under the record's
    // lock, so `matches` must not use `events` itself.
    auto found = events.wait_for_match(
        [&](const Event& emitted) { return emitted.name == event && (!matches || matches(emitted.payload)); });
    if (!found) return std::nullopt;
    return std::move(found->payload);
}

}  // namespace tessolar::test
