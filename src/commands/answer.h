#pragma once

#include <functional>
#include <string>

#include "base/result.h"

namespace tessolar::commands {

/// How an invocation ends: with its answer as JSON text, or with a user text (plain, not JSON) that rejects it.
using Answer = Result<std::string>;
using Responder = std::function<void(Answer)>;

/// For work that fails without a text of its own.
inline std::unexpected<std::string> unexplained_failure() {
    return fail("Something went wrong. Try again.");
}

}  // namespace tessolar::commands
