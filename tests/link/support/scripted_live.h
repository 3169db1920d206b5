#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/threads.h"
#include "json/value.h"
#include "link/live_link.h"
#include "os/process.h"

namespace tessolar::test {

/// The script's end of the link, over a real socket that a program named as Live is holds for it. It answers pings by
/// itself and says the rest when told to. Destroying it closes the connection.
class ScriptedLive {
public:
    using Reaction = std::function<void(const json::Value& message)>;

    /// Connects as soon as the link's listener, which the test has started, is ready.
    explicit ScriptedLive(link::LiveLink& link);
    ~ScriptedLive();

    void send(std::string_view type, json::Object members = {});
    void send_bytes(std::string_view bytes);

    /// Returns when the link has handled everything sent so far, handlers included. Not for use in a reaction.
    void settle();

    /// Says hello and settles.
    void hello(const std::optional<Path>& set = std::nullopt, std::string_view script_version = "1.0.0",
               std::string_view live_version = "12.1.5");
    /// Reports a save and settles. The save hook has then been started, not finished.
    void report_save(const Path& set, const json::Value& uids = {});

    /// Has every later message of that type handled, on the script's own thread.
    void on(std::string type, Reaction reaction);
    /// Answers each sound request with the members that `answer` gives for it.
    void answer_sounds(std::function<json::Object(const json::Value& request)> answer);

    /// The messages of that type that have arrived.
    json::Array received(std::string_view type) const;
    /// Waits for the message of that type with that index; throws when it never comes.
    json::Value await(std::string_view type, std::size_t index = 0) const;

    /// Whether the link has closed the connection.
    bool was_dropped() const { return dropped_; }
    void stop_reading() { reader_.reset(); }

private:
    void read_messages();
    void react(const json::Value& message);

    link::LiveLink& link_;
    std::unique_ptr<os::Child> live_;
    std::shared_ptr<os::TcpStream> stream_;
    std::mutex sending_;
    Guarded<json::Array> received_;
    Guarded<json::Map<Reaction>> reactions_;
    std::atomic<bool> dropped_ = false;
    std::optional<ScopedThread> reader_;
};

}  // namespace tessolar::test
