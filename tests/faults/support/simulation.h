#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "collab/drafts/uploader.h"
#include "collab/support/computer.h"
#include "faults/support/simulation_live.h"
#include "faults/support/simulation_log.h"
#include "faults/support/simulation_weather.h"
#include "json/value.h"
#include "os/watch/calls_on_this_thread.h"

namespace tessolar::test::simulation {

/// An invariant that did not hold, or a step that could not be taken.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A computer's copy of the project at one moment.
struct Copy {
    collab::State state;
    Path set;
    std::string set_bytes;
};

/// The newest version in main, which getting changes brings into a copy.
struct Head {
    std::string id;
    std::int64_t number = 0;
};

/// A merge that waits for the user's answers, as the web application remembers it.
struct WaitingMerge {
    std::string id;
    /// Those still open.
    std::vector<std::string> conflicts;
    /// Those given so far. Each answer carries them all, as the engine knows only what it is given.
    json::Object answers;
    Head head;
};

/// One person of the band, whose computer may stop and start again between two steps.
struct Player {
    std::string name;
    std::unique_ptr<Computer> computer;
    std::unique_ptr<collab::DraftUploader> uploader;
    /// Makes every edit's names new, across restarts too.
    int edits = 0;
    std::optional<WaitingMerge> waiting;
    /// The copy before each merge that is applied and not undone, oldest first, since the copy was last shared.
    std::vector<Copy> merges;
    Live live;
};

/// A set that a user saved, which must never be lost.
struct Saved {
    std::size_t player = 0;
    int step = 0;
    std::string bytes;
    /// Whether a later save into the same file may hold this one instead: one that came before the save hook got to it,
    /// which drafts the newest of a burst only, or one after the user was told that this save, into a set that the
    /// project no longer follows, is not shared, once undo has made that file the project's set again.
    bool may_be_superseded = false;
};

/// Three computers share one project while the service drops requests, loses answers and damages files, and now
/// and then a computer quits and starts again. Everything that happens follows from the seed, on the test clock.
///
///     Simulation simulation(seed);
///     simulation.play(60);   // throws `Broken` with what went wrong; `log()` then tells the steps to it
class Simulation {
public:
    explicit Simulation(std::uint32_t seed);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Takes that many steps under changing weather, then lets the weather clear and the computers catch up with
    /// each other. Checks the invariants after every step.
    void play(int steps);

    [[nodiscard]] const Log& log() const { return log_; }

private:
    // The steps a user or the weather takes.
    void take_step();
    void edit(Player& player);
    /// Answers whether sharing succeeded.
    bool share(Player& player);
    void get_changes(Player& player);
    void resolve(Player& player, bool keep_mine);
    void undo(Player& player);
    void upload(Player& player);
    void restart(Player& player);
    void change_weather();

    // Live, which saves whenever the user likes, also while a flow runs and when it is asked to open another set.
    /// Runs one of the player's flows, during which Live may save, just before a file-changing call that the seed
    /// chooses.
    Result<json::Value> with_live(Player& player, const std::function<Result<json::Value>()>& flow);
    void live_saves(Player& player, std::string_view when);
    void hand_to_live(Player& player);
    /// Live's reports reach the save hook. A merge that Live has saved over is taken back, and undo no longer has it.
    void after_flow(Player& player);

    // Catching up once the faults stop.
    void settle();
    bool catch_up(Player& player);
    [[nodiscard]] bool agree();

    // What the flows' answers have to bear out.
    void check_share(Player& player, const Copy& before, const json::Value& answer);
    void check_changes(Player& player, const Copy& before, const json::Value& answer, const Head& head);
    void check_merged(Player& player, const Copy& before, const json::Value& answer, const Head& head);
    void check_undone(Player& player, const Result<json::Value>& answer);
    /// Each set that Live saved during a merge that answered success is in the merged set, or else drafted.
    void check_saves_during_merge(Player& player, const std::vector<std::string>& merged_tracks);
    [[nodiscard]] bool saved_during(const Player& player, const std::string& set) const;
    [[nodiscard]] bool is_drafted(Player& player, const std::string& set);
    /// A copy based on the version holds each of its files as the service has it.
    void check_files(Player& player, const sandbox::Version& version);
    /// Every set that a user saved is on the service, in the saver's project folder or in a kept copy there. Until
    /// the end, a draft waiting to be uploaded or a merge under way counts as in the folder.
    void check_no_set_lost(bool finally);

    // Helpers.
    [[nodiscard]] Copy copy_of(Player& player);
    [[nodiscard]] std::string describe(const Result<json::Value>& answer) const;
    [[nodiscard]] std::string set_of_version(const std::string& version_id);
    [[nodiscard]] Head head_now() const;
    void note(std::string_view what);
    std::size_t pick(std::size_t count);
    bool one_in(std::size_t count) { return pick(count) == 0; }

    std::mt19937 random_;
    Log log_;
    World world_;
    Weather weather_;
    std::vector<Player> players_;
    std::string id_;
    int step_ = 0;
    std::vector<Saved> saved_;
    /// While Live writes a set itself, its own calls are no moment for another save.
    bool live_writes_ = false;
    /// Once everyone catches up, nobody works in Live any more.
    bool live_rests_ = false;
    /// The tracks of the set that the flow under way merged, once it answered so.
    std::optional<std::vector<std::string>> merged_tracks_;
    /// The set of each version seen so far, by id: a version never changes.
    std::map<std::string, std::string, std::less<>> version_sets_;
};

}  // namespace tessolar::test::simulation
