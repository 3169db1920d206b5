/*
 * Plays short stories against Autosave and checks at which seconds it presses the save keys. Each
 * case gets a fresh Desk, changes it through small happenings at given seconds, and runs a tick
 * for every fifth second from 0 to 70. The window system is a fake that records the keys, so a
 * save here means a key press and changes no file.
 */
#include "live/autosave.h"

#include <gtest/gtest.h>

#include <map>

#include "base/support/results.h"
#include "base/support/test_clock.h"
#include "desktop/support/recording_events.h"
#include "desktop/support/recording_opener.h"
#include "link/open_set.h"
#include "os/support/fake_window_system.h"
#include "os/support/temp_folder.h"

namespace tessolar::live {
namespace {

using namespace test;

/// Live is connected, stopped, in front and shows a set. Nothing asks for a save.
struct Desk {
    // This state allows a save as soon as something asks for one, so a case only has to add the
    // condition that it is about. playing is false rather than unset, because an unknown transport
    // holds saves back.
    Desk() {
        link.status.set({.connected = true, .set_path = "Song.als", .playing = false});
        windows.in_front = windows.open(FakeWindowSystem::live_program);
    }
    // Joins before the members go: events, link and the others declared after threads would be
    // destroyed first.
    ~Desk() { threads.stop_and_join(); }

    TempFolder config;
    TempFolder sets;
    TestClock clock;
    Threads threads;
    RecordingEvents events;
    RecordingOpener opener;
    link::LiveLink link{.clock = clock, .threads = threads, .events = events, .opener = opener};
    settings::Store settings{config.path()};
    FakeWindowSystem windows;
    CurrentSession session{events};
    SoundPreparation preparation;
    Autosave autosave{link, settings, windows, session, preparation};
};

using Happening = std::function<void(Desk&)>;

const Happening setting_on = [](Desk& desk) { must(set_autosave(desk.settings, true)); };
const Happening go_live = [](Desk& desk) { desk.session.change().store({.view = {.state = "live"}}); };
const Happening start_joining = [](Desk& desk) { desk.session.change().store({.view = {.state = "joining"}}); };
// Differs in case from the Song.als that Live shows, yet the request counts for that set.
const Happening ask_for_save = [](Desk& desk) { desk.autosave.set_pending_live_save("SONG.als"); };
const Happening play = [](Desk& desk) { desk.link.status.lock()->playing = true; };
const Happening stop = [](Desk& desk) { desk.link.status.lock()->playing = false; };
const Happening forget_transport = [](Desk& desk) { desk.link.status.lock()->playing.reset(); };
// Only the flag changes. The set's path stays in the status, so the case depends on the connection
// alone.
const Happening disconnect = [](Desk& desk) { desk.link.status.lock()->connected = false; };
const Happening connect = [](Desk& desk) { desk.link.status.lock()->connected = true; };
const Happening show_no_set = [](Desk& desk) { desk.link.status.lock()->set_path.reset(); };
const Happening show_other_set = [](Desk& desk) { desk.link.status.lock()->set_path = "Other.als"; };
const Happening show_song = [](Desk& desk) { desk.link.status.lock()->set_path = "Song.als"; };
const Happening hold_key = [](Desk& desk) { desk.windows.user_holds_a_key = true; };
const Happening release_key = [](Desk& desk) { desk.windows.user_holds_a_key = false; };
const Happening browse = [](Desk& desk) { desk.windows.in_front = desk.windows.open("browser.exe"); };
const Happening begin_sound = [](Desk& desk) { ASSERT_TRUE(desk.preparation.begin()); };
const Happening end_sound = [](Desk& desk) { desk.preparation.end(); };
const Happening open_new_set = [](Desk& desk) { must(link::launch_set_in_live(desk.link, std::nullopt, "New.als")); };
// The file is written first and then noted as the link's own write, so Live still shows the set as
// it was before. Pressing the keys now would save that old state over the merged file.
const Happening replace_shown_set = [](Desk& desk) {
    desk.link.status.lock()->set_path = put_file(desk.sets / "Song.als", "merged");
    link::expect_own_write(desk.link, desk.sets / "Song.als");
};
const Happening write_other_set = [](Desk& desk) {
    link::expect_own_write(desk.link, put_file(desk.sets / "Other.als", "merged"));
};
// A further hello stands for Live having loaded the set again since it was written.
const Happening load_set = [](Desk& desk) { ++desk.link.status.lock()->hello_count; };
// The content differs from the noted write, 18 bytes instead of 6, so the file no longer counts as
// the link's own and saving may go on.
const Happening save_by_hand = [](Desk& desk) { put_file(desk.sets / "Song.als", "the user's old set"); };

struct Case {
    std::string name;
    // Several happenings can share a second; a multimap keeps equal keys in the order listed, and
    // they run in that order.
    std::multimap<int, Happening> at_second;
    std::vector<int> saves_at;
};

// A request belongs to the shown set and the connection. A tick that finds either changed drops it
// for good, so bringing Song.als back at 5 yields no save. While a sound is prepared this check
// rests too, which is why the same change between 5 and 10 leaves the request alive until 30.
TEST(Autosave, PressesTheKeysWhenASaveIsDueAndSafe) {
    // The setting alone saves every 20 seconds, live work alone every 60. In live work the end of
    // playing also saves at once and restarts the count: after a stop at 15 the next save would
    // fall at 75, past the end. With both, a stop at 10 gives 10, 30, 50 and 70; with the setting
    // alone, the same stop adds nothing.
    const std::vector<Case> cases{
        {"nothing asks for it", {{5, play}, {10, stop}}, {}},
        {"the setting", {{0, setting_on}}, {0, 20, 40, 60}},
        {"the setting, and playing between saves", {{0, setting_on}, {5, play}, {10, stop}}, {0, 20, 40, 60}},
        {"live work", {{0, go_live}}, {0, 60}},
        {"live work that is still being joined", {{0, start_joining}}, {}},
        {"live work, after playing", {{0, go_live}, {5, play}, {15, stop}}, {0, 15}},
        {"both, after playing", {{0, go_live}, {0, setting_on}, {5, play}, {10, stop}}, {0, 10, 30, 50, 70}},
        {"never while playing", {{0, go_live}, {0, setting_on}, {0, ask_for_save}, {0, play}}, {}},
        {"not until the transport is known", {{0, setting_on}, {0, forget_transport}, {55, stop}}, {55}},
        {"not without a set", {{0, setting_on}, {0, show_no_set}}, {}},
        {"not without the script", {{0, setting_on}, {0, disconnect}}, {}},
        {"not while the user holds a key", {{0, setting_on}, {0, hold_key}, {60, release_key}}, {60}},
        {"not into another program", {{0, setting_on}, {5, browse}}, {0}},
        {"a request, once", {{10, ask_for_save}}, {10}},
        {"a request waits for its chance", {{0, ask_for_save}, {0, play}, {30, stop}}, {30}},
        {"a request ends with the set", {{0, ask_for_save}, {0, show_other_set}, {5, show_song}}, {}},
        {"a request ends with the link", {{0, ask_for_save}, {0, disconnect}, {5, connect}}, {}},
        {"nothing changes while a sound is prepared",
         {{0, begin_sound}, {0, ask_for_save}, {5, show_other_set}, {10, show_song}, {30, end_sound}},
         {30}},
        {"an open that replaces nothing that Live shows", {{0, setting_on}, {0, open_new_set}}, {0, 20, 40, 60}},
        {"not over a set that was replaced since Live loaded it, until Live loads it again",
         {{0, setting_on}, {0, replace_shown_set}, {30, load_set}},
         {30, 50, 70}},
        {"a replaced set that the user saved by hand",
         {{0, setting_on}, {0, replace_shown_set}, {30, save_by_hand}},
         {30, 50, 70}},
        {"a written set that Live does not show", {{0, setting_on}, {0, write_other_set}}, {0, 20, 40, 60}},
    };
    for (const auto& each : cases) {
        Desk desk;
        std::vector<int> saves_at;
        for (int second = 0; second <= 70; second += 5) {
            // Happenings come before the tick of their second, so a save that they make possible
            // is expected at that same second.
            for (const auto& [when, happening] : each.at_second) {
                if (when == second) happening(desk);
            }
            // The clock moves by the wait that the tick returns, while second counts in fives. The
            // expected times hold only as long as the two agree.
            desk.clock.advance(desk.autosave.autosave_tick());
            // Taking the list also empties it, so a press is counted once, in the round that made
            // it.
            for (const auto& keys : desk.windows.pressed.exchange({})) {
                EXPECT_EQ(keys, FakeWindowSystem::save_keys);
                saves_at.push_back(second);
            }
        }
        // Compares the whole list, so a save too many fails a case just as a missing one does.
        EXPECT_EQ(saves_at, each.saves_at) << each.name;
    }
}

}  // namespace
}  // namespace tessolar::live
