#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/reader.h"
#include "os/scratch_file.h"

namespace tessolar::engine {

/// The text of an answer as it came. A short one is held; a long one, such as the description of a large project,
/// goes on to a scratch file as it arrives, so that it is only ever held a piece at a time. It is held whole where no
/// scratch file can be written.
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
    void spill();

    std::shared_ptr<os::ScratchFile> spilled_;
    std::uint64_t spilled_size_ = 0;
    bool holds_the_rest_ = false;  ///< Once a write to the scratch file has failed.
    std::string held_;             ///< What follows the spilled part.
};

}  // namespace tessolar::engine
