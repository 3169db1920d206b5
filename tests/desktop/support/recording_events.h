#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/events.h"
#include "desktop/support/recorded.h"
#include "json/value.h"

namespace tessolar::test {

struct Event {
    std::string name;
    json::Value payload;
    /// The payload as it was written, for tests of the keys' order.
    std::string text;
};

class RecordingEvents : public desktop::Events {
public:
    Recorded<Event> events;

    void emit_json(std::string_view event, std::string payload) override;

    /// The payloads of the events of this name so far.
    [[nodiscard]] std::vector<json::Value> payloads(std::string_view event) const;
    /// Waits for the first event of this name whose payload matches; nothing when patience runs out.
    std::optional<json::Value> wait_for(std::string_view event,
                                        const std::function<bool(const json::Value&)>& matches = {}) const;
};

}  // namespace tessolar::test
