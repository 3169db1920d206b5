#include "engine/serve_session.h"

#include <utility>

#include "base/unicode.h"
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
    const auto id = ++last_id_;
    const json::Value request = json::Object{{"args", arguments}, {"id", id}};
    if (const auto sent = child_->input().write(json::compact(request) + '\n'); !sent) {
        return stopped(sent.error().text);
    }

    TRY_ASSIGN(auto line, read_answer_line());
    auto head = read_answer_head(line);
    if (!head) return fail("The set engine answered something that is not JSON ({}).", head.error());
    if (head->id.value_or(nullptr).as_u64() != id) return fail("The set engine answered another request.");
    return Answer{.text = std::move(line), .head = *std::move(head)};
}

Result<std::string> ServeSession::read_answer_line() {
    auto line = child_->output().read_line();
    if (!line) return stopped(line.error().text);
    if (!line->has_value()) return fail("The set engine stopped.");
    if (!is_utf8(**line)) return stopped("its answer is not UTF-8");
    return **std::move(line);
}

}  // namespace tessolar::engine
