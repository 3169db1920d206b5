#pragma once

#include <string>
#include <string_view>

#include "json/write.h"

namespace tessolar::desktop {

/// News for the web application, such as "collab://progress". Callable from any thread; never waits, never fails.
class Events {
public:
    virtual ~Events() = default;

    /// Emits a record or a `json::Value`.
    template <class Payload>
    void emit(std::string_view event, const Payload& payload) {
        emit_json(event, json::compact(payload));
    }

    virtual void emit_json(std::string_view event, std::string payload) = 0;
};

}  // namespace tessolar::desktop
