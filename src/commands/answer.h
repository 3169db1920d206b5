#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/result.h"
#include "json/value.h"

namespace tessolar::commands {

/// How an invocation ends: with its answer as JSON text, or with a user text (plain, not JSON) that rejects it.
using Answer = Result<std::string>;
using Responder = std::function<void(Answer)>;

/// For work that fails without a text of its own.
inline std::unexpected<std::string> unexplained_failure() {
    return fail("Something went wrong. Try again.");
}

/// The answer `{}` of work that gives nothing back, or its failure.
inline Result<json::Object> empty_answer(Result<> outcome) {
    TRY(std::move(outcome));
    return json::Object{};
}

}  // namespace tessolar::commands
