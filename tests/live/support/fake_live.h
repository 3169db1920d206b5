#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "collab/support/computer.h"
#include "json/value.h"
#include "link/support/scripted_live.h"
#include "os/support/fake_window_system.h"

namespace tessolar::test {

/// A running Live with its script. It holds one set in memory, obeys the save and freeze keys, and answers sound
/// requests, in which a track goes by "id-" and its name. What the room would tell it, the test reports itself.
class FakeLive {
public:
    /// How this Live misbehaves.
    struct Quirks {
        bool saves = true;
        bool freezes = true;
        bool unfreezes = true;
        std::string frozen_extension = ".WAV";
        /// May replace the answer to a sound request.
        std::function<std::optional<json::Object>(const json::Value& request)> answer;
    };

    FakeLive(Computer& computer, FakeWindowSystem& windows);
    ~FakeLive();

    void load(const Path& set);
    /// The user changes the set, and does not save it.
    void edit(std::string text);
    void save();

    void freeze(const std::string& track_name);
    [[nodiscard]] bool is_frozen(const std::string& track_name) const;
    /// What freezing the track renders.
    [[nodiscard]] static std::string audio_of(std::string_view track_name);

    /// Sends the session's state, and returns when it has been taken in.
    void report(std::string_view state, json::Object members = {});

    /// The sound requests of one kind so far, without their envelope.
    [[nodiscard]] json::Array asked_to(std::string_view action) const;

    Guarded<Quirks> quirks;

private:
    struct Memory {
        Path set;
        std::string text;
        std::string selected;
        std::set<std::string> frozen;
        json::Array requests;
    };

    void obey(const FakeWindowSystem::Keys& keys);
    json::Object answer(const json::Value& request);

    Computer& computer_;
    FakeWindowSystem& windows_;
    Guarded<Memory> memory_;

public:
    /// Last, so that its thread ends first.
    ScriptedLive script;
};

}  // namespace tessolar::test
