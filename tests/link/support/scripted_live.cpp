/*
 * Plays the script's side of the link through a separate program that relays the bytes. Messages
 * travel as lines of compact JSON: send() writes them, while a reader thread cuts what arrives
 * into lines, runs the reaction set for the type and then stores the message. hello() and
 * report_save() end with settle(), so a test can look at the link's state as soon as they return.
 */
#include "link/support/scripted_live.h"

#include <array>
#include <stdexcept>

#include "base/random.h"
#include "base/support/eventually.h"
#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "json/read.h"
#include "json/write.h"
#include "link/support/peer_identity.h"

namespace tessolar::test {
namespace {

// Throws instead of waiting forever, so a test that waits in vain fails with the name of what was
// missing.
void require(const std::function<bool()>& condition, std::string_view what) {
    if (!eventually(condition)) throw std::runtime_error(formatted("waited in vain for {}", what));
}

json::Value set_member(const std::optional<Path>& set) {
    return set ? json::Object{{"path", to_text(*set)}} : json::Object{};
}

/// Connects to the link and answers the port on which it waits for us.
std::uint16_t start_live(std::unique_ptr<os::Child>& live, std::uint16_t link_port) {
    live = must(os::Child::start({.program = built_program("live").parent_path() / to_path(live_stand_in),
                                  .arguments = {std::to_string(link_port)},
                                  .output = os::Stream::pipe}));
    const auto line = must(live->output().read_line());
    // On Windows the printed line can end in a carriage return: "49152\r" has to become 49152
    // before it is parsed.
    const auto port = line ? parse_number<std::uint16_t>(trim_end(*line, "\r")) : std::nullopt;
    if (!port) throw std::runtime_error("the stand-in for Live did not start");
    return *port;
}

}  // namespace

ScriptedLive::ScriptedLive(link::LiveLink& link) : link_(link) {
    // The order counts. The child needs the port, so the link must listen first; the ping reaction
    // is set before the reader starts, or an early ping would go unanswered.
    require([&] { return link.port != 0; }, "the link to listen");
    stream_ = must(os::TcpStream::connect_loopback(start_live(live_, link.port)));
    on("ping", [this](const json::Value& ping) { send("pong", {{"id", ping["id"]}}); });
    reader_.emplace([this] { read_messages(); });
}

ScriptedLive::~ScriptedLive() {
    // The reader uses the stream, so it ends before the stream is shut down.
    stop_reading();
    stream_->shut_down();
}

void ScriptedLive::send(std::string_view type, json::Object members) {
    members.insert({{"v", 1}, {"type", type}});
    send_bytes(json::compact(json::Value(std::move(members))) + '\n');
}

void ScriptedLive::send_bytes(std::string_view bytes) {
    // The test's thread and the reader, through its reactions, both send. The lock keeps their
    // lines from mixing when one takes several writes.
    const std::scoped_lock lock(sending_);
    require(
        [&] {
            const auto written = stream_->write_some(bytes);
            bytes.remove_prefix(written.value_or(bytes.size()));  // a script does not mind a closed link
            return bytes.empty();
        },
        "the link to read");
}

void ScriptedLive::settle() {
    // Messages are handled in order, and an answer has no effect but to be stored for whoever waits for it.
    const auto id = random_id();
    // The link drops answers that nobody waits for, so a null placeholder has to stand under the
    // id before the answer is sent.
    link_.replies.lock()->insert_or_assign(id, nullptr);
    send("sound_result", {{"id", id}});
    // A dropped connection also ends the wait, since the answer would never be handled.
    require([&] { return !(*link_.replies.lock())[id].is_null() || dropped_; }, "the link to handle a message");
    link_.replies.lock()->erase(id);
}

void ScriptedLive::hello(const std::optional<Path>& set, std::string_view script_version,
                         std::string_view live_version) {
    send("hello", {{"script", script_version}, {"live", live_version}, {"set", set_member(set)}});
    settle();
}

void ScriptedLive::report_save(const Path& set, const json::Value& uids) {
    send("saved", {{"set", set_member(set)}, {"uids", uids}});
    settle();
}

void ScriptedLive::on(std::string type, Reaction reaction) {
    reactions_.lock()->insert_or_assign(std::move(type), std::move(reaction));
}

void ScriptedLive::answer_sounds(std::function<json::Object(const json::Value& request)> answer) {
    on("sound", [this, answer = std::move(answer)](const json::Value& request) {
        auto members = answer(request);
        // The id is added here, so an answer function need not care which request it serves.
        members.insert({"id", request["id"]});
        send("sound_result", std::move(members));
    });
}

json::Array ScriptedLive::received(std::string_view type) const {
    auto messages = received_.copy();
    std::erase_if(messages, [&](const json::Value& message) { return message["type"] != type; });
    return messages;
}

// The index counts from 0 among messages of this type only, and those that arrived before the call
// count too.
json::Value ScriptedLive::await(std::string_view type, std::size_t index) const {
    require([&] { return received(type).size() > index; }, type);
    return received(type)[index];
}

void ScriptedLive::read_messages() {
    std::string pending;
    std::array<char, 4096> buffer{};
    while (!stop_requested()) {
        // The wait is limited to a second so that a request to stop is noticed while the link is
        // silent.
        const auto count = stream_->read_some(buffer, 1s);
        if (!count) {
            dropped_ = true;
            return;
        }
        pending.append(buffer.data(), *count);
        // One read can bring several messages or part of one. After {"a":1}, a line break and
        // {"b", the first is handled and {"b" stays pending for the next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            react(must(json::parse(pending.substr(0, end))));
            pending.erase(0, end + 1);
        }
    }
}

void ScriptedLive::react(const json::Value& message) {
    // Copies the reaction and lets go of the lock, so the reaction may itself call on(). A type
    // without one yields an empty function, which is skipped.
    const auto reaction = (*reactions_.lock())[message["type"].text()];
    if (reaction) reaction(message);
    // Stored after the reaction has run, so whoever gets the message from await() can rely on the
    // reaction's effects.
    received_.lock()->push_back(message);
}

}  // namespace tessolar::test
