#pragma once

#include <functional>
#include <string>

#include "base/support/test_clock.h"
#include "collab/collab.h"
#include "desktop/opener.h"
#include "desktop/support/recording_events.h"
#include "desktop/support/recording_tray_texts.h"
#include "link/live_link.h"
#include "os/places.h"
#include "os/support/home_places.h"
#include "settings/support/user_settings.h"

namespace tessolar::test {

/// What the flow program is told about the computer that it is to be.
struct Identity {
    Path home;
    std::string origin;  ///< the stand-in service's
    std::string email;
    std::string token;
    std::string name;
};

/// Opens nothing itself, but hands each path to whatever stands in for Live.
class HandingOpener final : public desktop::Opener {
public:
    /// Set before any flow runs.
    std::function<void(const Path& path)> hand = [](const Path&) {};

    Result<> open_path(const std::filesystem::path& path) override {
        hand(path);
        return {};
    }
    Result<> open_url(const std::string&) override { return {}; }
};

/// One computer below the commands, as a `Computer` is, for a program of its own that talks to a service elsewhere.
/// Its clock starts at the given time.
struct Machine {
    Machine(const Identity& identity, WallTime now);
    ~Machine();

    TestClock clock;
    const os::Places places;
    const config::Config config;
    SignedIn user;

    RecordingEvents events;
    HandingOpener opener;
    RecordingTrayTexts tray;

    Threads threads;
    engine::Engine engine{{.program_folder = places.program_folder}, clock};
    link::LiveLink link{.clock = clock, .threads = threads, .events = events, .opener = opener};
    collab::Collab collab{.places = places,
                          .clock = clock,
                          .threads = threads,
                          .settings = user.store,
                          .service = {config, user.account},
                          .engine = engine,
                          .link = link,
                          .events = events,
                          .tray = tray};
};

}  // namespace tessolar::test
