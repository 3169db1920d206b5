#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/support/results.h"
#include "base/support/test_clock.h"
#include "collab/collab.h"
#include "collab/project/list.h"
#include "desktop/support/recording_events.h"
#include "desktop/support/recording_opener.h"
#include "desktop/support/recording_tray_texts.h"
#include "link/listener.h"
#include "os/support/temp_folder.h"
#include "sandbox/service/service.h"
#include "settings/support/user_settings.h"

namespace tessolar::test {

/// What the computers of a story share. Declare it before them.
struct World {
    TestClock clock;
    sandbox::Service service{{.now = [this] { return clock.now(); }}};
};

/// What outlives a computer's programs: its home folder, with all that they wrote there, and its sign-in.
struct Disk {
    std::shared_ptr<const TempFolder> home;
    sandbox::Device device;
};

/// One whole computer below the commands: its own folders, settings, link and stand-in engine, a recording desktop,
/// and a user who is signed in to the world's service. No background thread runs unless the test starts it.
///
///     World world;
///     Computer ada{world, "Ada"};   // signs in as ada@example.test
///     must(collab::flush_drafts(ada.collab, ada.client, folder));
///
/// Destroying a computer and making it again over its `disk()` is a restart, after a quit or a crash between two
/// flows: what was only in memory is gone.
class Computer {
public:
    Computer(World& in_world, std::string_view user_name);
    Computer(World& in_world, const Disk& disk);
    ~Computer();

    [[nodiscard]] Disk disk() const { return {home_folder, device}; }

    [[nodiscard]] const std::string& email() const { return device.account.email; }

    /// Writes a file as a program that saves would: no two saves have the same time.
    void save(const Path& file, std::string_view text);

    /// From now on the engine finds that this computer lacks, say, "plugin Glimmer" or "pack Drum Essentials".
    void lack(std::string_view what);

    /// Listens for Live's script on a free port, with saves going to the save hook unless `handlers` are given.
    void start_link();
    void start_link(link::LinkHandlers handlers);

    /// Puts a project's newest version on this computer without any flow, and answers its folder.
    Path place_project(const std::string& project_id);

    /// The project as it is on this computer now. These throw when it is not here.
    [[nodiscard]] collab::Project project(std::string_view project_id);
    [[nodiscard]] Path set_of(std::string_view project_id);

    /// The `step` of each progress event so far, with repeats in a row counted once.
    [[nodiscard]] std::vector<std::string> progress_steps() const;
    /// The payloads of the error events with this code so far.
    [[nodiscard]] std::vector<json::Value> errors(std::string_view code) const;

    World& world;
    const std::shared_ptr<const TempFolder> home_folder;
    const TempFolder& home = *home_folder;
    const sandbox::Device device;
    const os::Places places;
    const config::Config config{.web_app_origin = world.service.origin()};
    SignedIn user{places.config, email(), device.token};

    RecordingEvents events;
    RecordingOpener opener;
    RecordingTrayTexts tray;

    Threads threads;
    engine::Engine engine{{.program_folder = places.program_folder}, world.clock};
    link::LiveLink link{.clock = world.clock, .threads = threads, .events = events, .opener = opener};
    collab::Collab collab{.places = places,
                          .clock = world.clock,
                          .threads = threads,
                          .settings = user.store,
                          .service = {config, user.account},
                          .engine = engine,
                          .link = link,
                          .events = events,
                          .tray = tray};
    service::ApiClient client = must(api_client(collab));

private:
    std::atomic<int> saves_ = 0;
};

}  // namespace tessolar::test
