/*
 * Feeds texts to an `AnswerText` in pieces and checks that they come back unchanged, both as a
 * whole and through its piecewise reader. Numbered test texts make a lost, doubled or swapped
 * piece visible. One case takes away the temporary folder, where a scratch file would go.
 */
#include "engine/answer_text.h"

#include <gmock/gmock.h>

#include <string>

#include "base/support/results.h"
#include "os/support/temp_folder.h"
#include "os/support/temporary_folder_at.h"

namespace tessolar::engine {
namespace {

using test::must;

/// A text of `length` bytes that shows where each of them stood.
std::string long_text(std::size_t length) {
    std::string text;
    // Writes `0,1,2,` and so on until the length is reached, then cuts the overshoot: a length of
    // 5 gives `0,1,2`.
    for (std::size_t at = 0; text.size() < length; ++at) text += std::to_string(at) + ',';
    text.resize(length);
    return text;
}

/// The text appended in pieces of `piece` bytes.
AnswerText appended(std::string_view text, std::size_t piece) {
    AnswerText answer;
    for (std::size_t at = 0; at < text.size(); at += piece) answer.append(text.substr(at, piece));
    return answer;
}

std::string read_through_pieces(const AnswerText& answer) {
    std::string text;
    // Each call of `next` gives the following piece, and an empty one means the end.
    const auto next = answer.pieces();
    for (auto piece = must(next()); !piece.empty(); piece = must(next())) text.append(piece);
    return text;
}

TEST(AnswerText, ReadsBackAsItCameWhateverItsLengthAndPieces) {
    // The lengths include nothing at all, exactly two pieces of 32,768 bytes, and a text that fits
    // in a single piece of 1,000,000.
    for (const auto length : {std::size_t{0}, std::size_t{10}, std::size_t{65'536}, std::size_t{700'001}}) {
        const auto text = long_text(length);
        for (const auto piece : {std::size_t{1'000}, std::size_t{32'768}, std::size_t{1'000'000}}) {
            const auto answer = appended(text, piece);
            EXPECT_EQ(must(answer.whole()), text) << length << " in pieces of " << piece;
            EXPECT_EQ(read_through_pieces(answer), text) << length << " in pieces of " << piece;
            // Each reading starts from the beginning.
            EXPECT_EQ(read_through_pieces(answer), text) << length << " in pieces of " << piece;
        }
    }
}

TEST(AnswerText, IsHeldWholeWhereNoScratchFileCanBeMade) {
    const test::TempFolder folder;
    const test::TemporaryFolderAt missing(folder / "missing");

    const auto text = long_text(300'000);
    EXPECT_EQ(must(appended(text, 4'096).whole()), text);
}

}  // namespace
}  // namespace tessolar::engine
