#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "base/support/eventually.h"
#include "collab/project/layout.h"
#include "json/read.h"
#include "json/write.h"
#include "live/support/live_computer.h"

namespace tessolar::test {

inline json::Value parsed(std::string_view text) {
    return must(json::parse(text));
}

/// Ada owns "Song", which has one version, and has it open in Live. Background threads sleep until time is let pass.
class LiveStory : public testing::Test {
protected:
    static inline const std::string song =
        "Live 12.1.5\ntrack Drums\n  file Samples/kick.wav\ntrack Lead\n  plugin VST3 Glimmer = bright\n";

    LiveStory() {
        world.clock.hold_sleeps();
        ada.open_in_live(set);
    }

    /// Someone else adds a version to main.
    sandbox::Version add_version(const std::string& text, const std::string& kick = "kick") {
        return world.service.add_version(id, {.set_bytes = text, .files = {{"Samples/kick.wav", kick}}});
    }

    void open_room_on(const sandbox::Version& version) {
        world.service.set_room(id, {.version_id = version.id, .seq = 41, .peer_names = {"Ben"}});
    }

    void ada_saves(const std::string& text) {
        ada.ableton->edit(text);
        ada.ableton->save();
    }

    /// Lets the threads that sleep go on, until the condition holds.
    [[nodiscard]] bool in_time(const std::function<bool()>& condition) {
        world.clock.hold_sleeps(false);
        int seconds = 0;
        const bool held = eventually([&] {
            if (++seconds <= 30) world.clock.advance(1s);
            return condition();
        });
        world.clock.hold_sleeps();
        return held;
    }

    World world;
    LiveComputer ada{world, "Ada"};
    const std::string id = world.service.add_project(ada.email(), "Song");
    const sandbox::Version first = add_version(song);
    const Path folder = ada.place_project(id);
    const Path set = ada.set_of(id);
};

}  // namespace tessolar::test
