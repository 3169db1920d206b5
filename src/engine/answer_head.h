#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/answer_text.h"
#include "json/reader.h"
#include "json/value.h"

namespace tessolar::engine {

/// The members that any answer of the engine may have beside its own. Reading them passes over the rest without
/// keeping it, so that a large answer is never held as a tree.
struct AnswerHead {
    std::optional<json::Value> id;       ///< The request's, in serve mode.
    std::optional<json::Value> status;   ///< "error" for a command that failed,
    std::optional<json::Value> message;  ///< with why.
};

/// An answer in array form, as some merges give, has none of them.
Result<void> read_into(json::Reader& reader, AnswerHead& head);

/// Fails for a text that is not one JSON document.
Result<AnswerHead> read_answer_head(const AnswerText& text);

/// An answer as the engine wrote it, with its head read once.
struct Answer {
    AnswerText text;
    AnswerHead head;
};

}  // namespace tessolar::engine
