#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json/value.h"
#include "link/live_link.h"
#include "link/process_watcher.h"

namespace tessolar::link {

/// Who hears the script's news. All but `saved` run on the listener's thread, and must not wait for the script.
struct LinkHandlers {
    /// Live said hello, shows another set, or is gone.
    std::function<void()> status_changed = [] {};
    /// The user saved a set (see `SaveReport`). The calls run on a thread of the set's own, one after the other, and
    /// of the saves that come meanwhile only the newest is handed on.
    SaveHook saved = [](auto&&...) {};
    /// These two get the whole message.
    std::function<void(const json::Value& message)> session_state = [](auto&&) {};
    std::function<void(const json::Value& message)> pointer = [](auto&&) {};
};

/// Serves one script after the other on the loopback port, until the thread is to stop.
void run_live_link_listener(LiveLink& link, std::uint16_t port, const LinkHandlers& handlers);

/// Starts the Live process watcher and the listener.
void start_live_link_threads(LiveLink& link, std::uint16_t port, LinkHandlers handlers, ProgramList running_programs);

}  // namespace tessolar::link
