#pragma once

#include <gtest/gtest.h>

#include <string>

#include "collab/support/computer.h"

namespace tessolar::test {

/// Ada's project "Song" at its first version, on the service and on her computer.
struct SharedSong : testing::Test {
    /// The first version's set, with these lines added.
    static std::string song(std::string_view more = "") {
        return formatted("Live 12.1.5\ntrack Drums\n  file Samples/kick.wav\n{}", more);
    }

    /// Starts a project of Ada's on the service alone.
    std::string add_project(std::string_view name) {
        auto project_id = service.add_project(ada.email(), name);
        service.add_version(project_id, {.set_bytes = song(), .files = {{"Samples/kick.wav", "boom"}}});
        return project_id;
    }

    /// The sets of the drafts on the service, oldest first.
    [[nodiscard]] std::vector<std::string> uploaded_drafts() const {
        std::vector<std::string> sets;
        for (const auto& draft : service.drafts(id)) sets.push_back(service.set_bytes(draft));
        return sets;
    }

    World world;
    TestClock& clock = world.clock;
    sandbox::Service& service = world.service;
    Computer ada{world, "Ada"};
    const std::string id = add_project("Song");
    const Path folder = ada.place_project(id);
    const Path set = folder / "Song.als";
};

}  // namespace tessolar::test
