#pragma once

// The records of the Sentry protocol, as far as this program sends them.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "json/value.h"
#include "os/crash.h"

namespace tessolar::monitoring {

/// Something that went wrong.
struct Problem {
    enum class Kind {
        /// Reported on purpose.
        error,
        /// An exception that ended a job or a thread, and not the process.
        escaped,
        crash,
    };

    Kind kind = Kind::error;
    /// An exception's class, or a signal's name.
    std::string type;
    std::string text;
    os::Stack stack{};
};

/// The class and the text of an exception.
[[nodiscard]] Problem problem_from(const std::exception_ptr& exception, Problem::Kind kind);

/// What an event says about this process whatever happens to it: a new id, the release, the system and the loaded
/// modules. A module is named without its folder, which is the user's business.
[[nodiscard]] json::Value blank_event(std::string_view release);

[[nodiscard]] json::Value with_problem(json::Value event, const Problem& problem, WallTime when);

/// A stretch of use, from which the service works out how healthy a release is.
struct Session {
    std::string id;
    WallTime started;
    std::uint64_t errors = 0;
};

/// `status` is "ok" for the first update of a session, and "exited" or "crashed" for its last.
[[nodiscard]] json::Value session_update(const Session& session, std::string_view release, std::string_view status,
                                         WallTime when);

}  // namespace tessolar::monitoring
