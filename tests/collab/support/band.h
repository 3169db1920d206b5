#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "collab/support/computer.h"
#include "json/value.h"

namespace tessolar::test {

/// The set that the band starts from. Each line occurs once, so that an edit can name it.
inline constexpr std::string_view first_song =
    "Live 12.1.5\n"
    "track Drums\n"
    "  file Samples/kick.wav\n"
    "  clip four on the floor\n"
    "track Bass\n"
    "  clip root notes\n"
    "track Lead\n"
    "  plugin VST3 Glimmer = bright pad\n"
    "  clip melody\n";

/// Ada has made the project "Song" of `first_song`, and Bo, a member, has opened it: both through the real flows.
class Band : public testing::Test {
protected:
    Band();

    /// Invites the computer's user, who opens the project.
    void join(Computer& computer, sandbox::Role role = sandbox::Role::member);
    /// From now on a new set is written over the old one, not beside it.
    static void work_in_place(Computer& computer);

    /// Saves the project's set with one text replaced by another.
    void edit(Computer& computer, std::string_view from, std::string_view to);
    json::Value share(Computer& computer, std::string_view note = "");
    json::Value get_changes(Computer& computer);
    /// An edit that becomes the next version.
    void publish(Computer& computer, std::string_view from, std::string_view to);

    [[nodiscard]] Path folder(Computer& computer) { return computer.project(id).folder; }
    [[nodiscard]] collab::State state(Computer& computer) { return computer.project(id).state; }
    [[nodiscard]] std::string set_text(Computer& computer) { return contents_of(computer.set_of(id)); }
    [[nodiscard]] std::string head_text() const { return service.set_bytes(service.head(id)); }

    World world;
    sandbox::Service& service = world.service;
    Computer ada{world, "Ada"};
    Computer bo{world, "Bo"};
    std::string id;
};

/// `first_song` after these edits, given as pairs of old and new text.
std::string song_with(std::initializer_list<std::pair<std::string_view, std::string_view>> edits);

}  // namespace tessolar::test
