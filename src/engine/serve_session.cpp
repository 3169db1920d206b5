/*
 * Talks to an engine process over its pipes, one request at a time: a JSON line goes out, one line
 * comes back, and its id must be that of the request. Broken pipes, a closed output, unreadable
 * text and a foreign id each end in a failure.
 */
#include "engine/serve_session.h"

#include <utility>

#include "json/read.h"
#include "json/write.h"

namespace tessolar::engine {
namespace {

std::unexpected<std::string> stopped(std::string_view reason) {
    return fail("The set engine stopped ({}).", reason);
}

}  // namespace

ServeSession::ServeSession(Path program, std::shared_ptr<os::Child> child)
    : program_(std::move(program)), child_(std::move(child)) {}

ServeSession::~ServeSession() {
    child_->kill();
}

Result<Answer> ServeSession::serve_request(const Arguments& arguments) {
    // Raised before use, so the first request has id 1, and a failed one uses up its id too.
    const auto id = ++last_id_;
    const json::Value request = json::Object{{"args", arguments}, {"id", id}};
    // The line break ends the request, so the JSON has to be in its compact form, on one line.
    if (const auto sent = child_->input().write(json::compact(request) + '\n'); !sent) {
        return stopped(sent.error().text);
    }

    TRY_ASSIGN(auto text, read_answer());
    // Reading the head also finds a text that is not UTF-8: JSON has no place for such bytes.
    auto head = read_answer_head(text);
    if (!head) return fail("The set engine answered something that is not JSON ({}).", head.error());
    // An answer with no id is treated as one whose id is null.
    if (head->id.value_or(nullptr).as_u64() != id) return fail("The set engine answered another request.");
    return Answer{.text = std::move(text), .head = *std::move(head)};
}

Result<AnswerText> ServeSession::read_answer() {
    AnswerText text;
    const auto line = child_->output().read_line_in_pieces([&](std::string_view piece) { text.append(piece); });
    if (!line) return stopped(line.error().text);
    if (!*line) return fail("The set engine stopped.");
    return text;
}

}  // namespace tessolar::engine
