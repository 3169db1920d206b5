#include "engine/answer_text.h"

#include <algorithm>
#include <utility>

namespace tessolar::engine {
namespace {

constexpr std::size_t piece_size = std::size_t{64} * 1024;

}  // namespace

void AnswerText::append(std::string_view bytes) {
    held_.append(bytes);
    if (held_.size() >= piece_size && !holds_the_rest_) spill();
}

void AnswerText::spill() {
    if (!spilled_) {
        auto file = os::ScratchFile::create();
        if (!file) {
            holds_the_rest_ = true;
            return;
        }
        spilled_ = *std::move(file);
    }
    // A write that failed part of the way leaves the file's end unknown, so nothing more goes there.
    const auto written = spilled_->append(held_);
    if (!written || *written != spilled_size_) {
        holds_the_rest_ = true;
        return;
    }
    spilled_size_ += held_.size();
    held_.clear();
}

json::Pieces AnswerText::pieces() const {
    auto buffer = std::make_shared<std::string>();
    return [this, buffer, offset = std::uint64_t{0}, handed_held = false]() mutable -> Result<std::string_view> {
        if (offset < spilled_size_) {
            buffer->resize(static_cast<std::size_t>(std::min<std::uint64_t>(piece_size, spilled_size_ - offset)));
            if (const auto read = spilled_->read_at(offset, *buffer); !read) {
                return fail("Tessolar could not read back the set engine's answer: {}", read.error().text);
            }
            offset += buffer->size();
            return *buffer;
        }
        if (std::exchange(handed_held, true)) return std::string_view();
        return held_;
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
