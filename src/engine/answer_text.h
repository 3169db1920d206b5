#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "json/reader.h"
#include "os/spilled_blocks.h"

namespace tessolar::engine {

/// The text of an answer as it came. A short one is held; a long one, such as the description of a large project,
/// goes on to a scratch file as it arrives, so that it is only ever held a piece at a time.
class AnswerText {
public:
    AnswerText() = default;
    explicit AnswerText(std::string text) : held_(std::move(text)) {}

    /// Adds what came next.
    void append(std::string_view bytes);

    /// The text from its start, a piece at a time. The text must outlive them.
    [[nodiscard]] json::Pieces pieces() const;

    /// The whole text, for an answer that is known to be short.
    [[nodiscard]] Result<std::string> whole() const;

private:
    os::SpilledBlocks blocks_;
    std::string held_;  ///< What follows the blocks.
};

}  // namespace tessolar::engine
