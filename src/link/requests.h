#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "link/live_link.h"

// Talking to the script. Only the listener's thread delivers answers, so whatever waits for one must not run on it.

namespace tessolar::link {

/// Sends one message of that type with these further members. The script need not have said hello yet.
Result<> send_to_live(LiveLink& link, std::string_view type, json::Object members = {});

struct LinkRequestError {
    enum class Kind : std::uint8_t {
        refused,  ///< The script said no, for `reason`.
        silent,   ///< It stayed connected and did not answer in time.
        gone,     ///< It was not connected, or left meanwhile.
    };

    Kind kind = Kind::gone;
    std::string reason;

    bool operator==(const LinkRequestError&) const = default;
};

/// For diagnostics: `Refused("playing")`, `Silent` or `Gone`.
std::string to_diagnostic(const LinkRequestError& error);

/// Sends a sound request and waits for the script's answer, which comes back whole when it says "ok".
Result<json::Value, LinkRequestError> request_live_sound(LiveLink& link, json::Object payload, Duration limit);

/// Has the script check itself, and answers its results as {name, ok, detail}; the last one is named "done".
Result<json::Array> probe_live_script(LiveLink& link, Duration limit);

/// Waits for a hello that names the set and is newer than `hello_count`: for a minute, or longer while Live is
/// starting.
bool wait_for_set_loaded(LiveLink& link, const Path& set, std::uint64_t hello_count);

}  // namespace tessolar::link
