/*
 * Collects an answer in blocks and hands it back in order, first the blocks and then the held
 * rest.
 */
#include "engine/answer_text.h"

#include <memory>

namespace tessolar::engine {
namespace {

constexpr std::size_t piece_size = std::size_t{64} * 1024;

}  // namespace

void AnswerText::append(std::string_view bytes) {
    held_.append(bytes);
    // Blocks vary in size: 70,000 bytes that arrive at once become one block, not two.
    if (held_.size() >= piece_size) blocks_.add(held_);
}

json::Pieces AnswerText::pieces() const {
    auto buffer = std::make_shared<std::string>();
    return [this, buffer, next = std::size_t{0}]() mutable -> Result<std::string_view> {
        if (next < blocks_.size()) {
            const auto block = blocks_.at(next++, *buffer);
            if (!block) return fail("Tessolar could not read back the set engine's answer: {}", block.error());
            return *block;
        }
        // With two blocks, calls 0 and 1 give those, call 2 the held rest, and later calls an
        // empty view, which means the end.
        return next++ == blocks_.size() ? std::string_view(held_) : std::string_view();
    };
}

Result<std::string> AnswerText::whole() const {
    std::string text;
    const auto next = pieces();
    while (true) {
        TRY_ASSIGN(const auto piece, next());
        if (piece.empty()) return text;
        text.append(piece);
    }
}

}  // namespace tessolar::engine
