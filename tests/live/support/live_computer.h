#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collab/support/computer.h"
#include "live/live.h"
#include "live/session/join.h"
#include "live/support/fake_live.h"
#include "os/support/fake_window_system.h"

namespace tessolar::test {

/// A computer that can do live work: the link listens and is wired as in the application, and whatever set is opened
/// loads in a `FakeLive`, whose window lies behind the others. The test ticks automatic saving itself.
///
///     LiveComputer ada{world, "Ada"};
///     ada.place_project(id);
///     ada.open_in_live(ada.set_of(id));
///     must(join_live_work(ada.live, id, {.switch_set = true}));
class LiveComputer : public Computer {
public:
    LiveComputer(World& in_world, std::string_view user_name);
    ~LiveComputer();

    /// Starts Live when it is not running.
    void open_in_live(const Path& set);
    /// Returns when the link has noticed.
    void close_live();

    /// Joins, and has the script report that it is in the room.
    void go_live(std::string_view project_id, json::Object report = {});

    /// The session as the web application saw it last.
    [[nodiscard]] json::Value shown_session() const;

    FakeWindowSystem windows;
    const os::WindowId live_window = windows.open(FakeWindowSystem::live_program);
    live::Live live{collab, windows};
    std::optional<FakeLive> ableton;

private:
    std::atomic<int> link_changes_ = 0;
};

}  // namespace tessolar::test
