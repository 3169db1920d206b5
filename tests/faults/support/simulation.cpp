/*
 * Plays a seeded run in which three players edit, share, merge, undo and restart against one
 * service under changing faults, and throws Broken as soon as a check fails. take_step draws one
 * player and one action. The flows that share, merge or undo go through with_live, which may let
 * Live save in the middle, then through the checks on their answer, and last through after_flow,
 * which delivers Live's saves. The lists saved_ and merges carry what later checks compare with.
 * settle ends the run by stopping the faults and having the players take turns until their copies
 * agree.
 */
#include "faults/support/simulation.h"

#include <array>
#include <filesystem>
#include <ranges>
#include <span>

#include "base/text.h"
#include "collab/drafts/save_hook.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/open/create.h"
#include "collab/open/open.h"
#include "collab/project/layout.h"
#include "collab/resolve.h"
#include "collab/share/share.h"
#include "faults/support/simulation_song.h"
#include "json/write.h"
#include "link/live_link.h"

namespace tessolar::test::simulation {
namespace {

constexpr std::array names{"Ada", "Bo", "Cy"};
/// Enough for a merge that asks again after a partial answer, and for three computers to take turns.
constexpr int catch_up_rounds = 8;

void work_in_place(Computer& computer) {
    auto change = must(computer.user.store.edit());
    change.settings.collab_merged_set_in_place = true;
    must(change.save());
}

}  // namespace

// The weather gets a seed of its own, derived from the same number, so one seed fixes both.
// weather_ is built from world_.service and log_, which therefore have to stay declared before it
// in the class.
Simulation::Simulation(std::uint32_t seed) : random_(seed), weather_(world_.service, seed ^ 0x9e3779b9U, log_) {
    note(formatted("seed {}", seed));
    for (const auto* name : names) {
        players_.push_back({.name = name, .computer = std::make_unique<Computer>(world_, name)});
    }

    // The first player creates the project, so the loop below adds and opens it for the others
    // only.
    auto& ada = *players_.front().computer;
    const auto desk = ada.home.path() / "Desk";
    ada.save(desk / "Samples" / "kick.wav", "boom");
    ada.save(desk / "Idea.als", opening_song);
    id_ = must(collab::create_project(ada.collab, desk / "Idea.als", "Song", false))["projectId"].text();

    for (auto& player : players_) {
        if (&player != &players_.front()) {
            world_.service.add_member(id_, player.computer->email(), sandbox::Role::member);
            must(collab::open_project(player.computer->collab, id_, true));
        }
        if (one_in(2)) {
            work_in_place(*player.computer);
            note(formatted("{} has merged sets written in place", player.name));
        }
        // Built from the computer's collab, so it has to be replaced whenever the computer is, as
        // restart does.
        player.uploader = std::make_unique<collab::DraftUploader>(player.computer->collab);
    }
    // The callback that hands sets to Live is installed only now, after the project was opened, so
    // each Live is given its first set directly.
    for (auto& player : players_) {
        hand_to_live(player);
        player.live.load(*player.computer, player.computer->set_of(id_));
    }
}

Simulation::~Simulation() = default;

// step_ is not reset between calls, so steps is a total since construction, not a number of
// further steps.
void Simulation::play(int steps) {
    while (step_ < steps) take_step();
    settle();
}

// Out of 100 rolls, 30 edit, 15 share, 27 get changes or answer a waiting merge, 5 undo, 8 upload,
// 6 restart and 9 change the weather. A roll of 60 answers the merge if one waits and the coin
// falls that way, and otherwise gets changes.
void Simulation::take_step() {
    ++step_;
    // Between 1 and 90 seconds pass.
    world_.clock.advance(std::chrono::seconds(1 + pick(90)));
    auto& player = players_.at(pick(players_.size()));

    const auto roll = pick(100);
    if (roll < 30) {
        edit(player);
    } else if (roll < 45) {
        share(player);
    } else if (roll < 72 && player.waiting && one_in(2)) {
        resolve(player, false);
    } else if (roll < 72) {
        get_changes(player);
    } else if (roll < 77) {
        undo(player);
    } else if (roll < 85) {
        upload(player);
    } else if (roll < 91) {
        restart(player);
    } else {
        change_weather();
    }
    check_no_set_lost(false);
}

void Simulation::edit(Player& player) {
    auto& computer = *player.computer;
    const auto set = computer.set_of(id_);
    const auto song = contents_of(set);
    // The count goes up with each edit, so a tag such as ada-3 names one save of one player, and
    // its bytes can be told from every other save's.
    const auto tag = formatted("{}-{}", to_ascii_lower(player.name), ++player.edits);
    const auto tracks = tracks_of(song);
    // The song needs at least one track, as pick takes a remainder by the count.
    const auto& track = tracks.at(pick(tracks.size()));

    std::string edited;
    std::string what;
    // Kinds 3, 4 and 5 all fall through to the last branch, so half the edits are clips.
    if (const auto kind = pick(6); kind == 0) {
        // The tag goes in beside the tempo of 60 to 179, so drawing the same tempo twice still
        // gives different bytes.
        edited = with_clip(song, "", formatted("{} {}", 60 + pick(120), tag));
        what = "a new tempo";
    } else if (kind == 1) {
        edited = with_track(song, tag);
        what = formatted("a track {}", tag);
    } else if (kind == 2) {
        const auto file = formatted("Samples/{}.wav", tag);
        // The sound is written before the set that names it, so that it is there when the save
        // hook runs.
        computer.save(set.parent_path() / "Samples" / (tag + ".wav"), formatted("the sound of {}", tag));
        edited = with_track(song, tag, file);
        what = formatted("a track {} that plays {}", tag, file);
    } else {
        edited = with_clip(song, track, tag);
        what = formatted("clip {} on {}", tag, track);
    }

    note(formatted("{:3} {} saves {} with {}", step_, player.name, set.filename().string(), what));
    computer.save(set, edited);
    // Live now holds what was just saved, and its next save of its own builds on that.
    player.live.document = set;
    player.live.holds = edited;
    // The index comes from the address, so player has to be an element of players_, not a copy.
    saved_.push_back({.player = static_cast<std::size_t>(&player - players_.data()), .step = step_, .bytes = edited});
    collab::on_set_saved(computer.collab, set, std::nullopt);
}

bool Simulation::share(Player& player) {
    note(formatted("{:3} {} shares", step_, player.name));
    const auto before = copy_of(player);
    const auto answer = with_live(
        player, [&] { return collab::share_version(player.computer->collab, id_, "", false, collab::Skip{}); });
    note(describe(answer));
    if (answer) check_share(player, before, *answer);
    // Delivering Live's saves may change the copy again, so the answer is checked first. The base
    // version is compared after it, whether or not the flow succeeded.
    after_flow(player);
    // Based on a version of its own, the copy no longer holds what any merge made: undo has nothing to go back from.
    if (copy_of(player).state.base_version_id != before.state.base_version_id) player.merges.clear();
    return answer.has_value();
}

void Simulation::get_changes(Player& player) {
    note(formatted("{:3} {} gets changes", step_, player.name));
    const auto before = copy_of(player);
    // Read straight from the service before the flow runs, so the check does not rely on what the
    // flow itself reports.
    const auto head = head_now();
    const auto answer = with_live(player, [&] { return collab::get_changes(player.computer->collab, id_); });
    note(describe(answer));
    if (answer) {
        check_changes(player, before, *answer, head);
    } else if (copy_of(player).state.base_version_id != before.state.base_version_id) {
        // A merge that Live could not be given stays applied, and says so: undo may still go back from it.
        note("      and yet the merge is applied");
        player.merges.push_back(before);
    }
    after_flow(player);
}

void Simulation::resolve(Player& player, bool keep_mine) {
    auto& waiting = player.waiting.value();
    auto choices = waiting.answers;
    // A lone conflict is always answered, so each call adds at least one answer if any conflict is
    // open.
    for (const auto& conflict : waiting.conflicts) {
        // Now and then the user answers all but one, and is asked again.
        if (!keep_mine && waiting.conflicts.size() > 1 && &conflict == &waiting.conflicts.back() && one_in(4)) break;
        choices[conflict] = keep_mine || one_in(2) ? "mine" : "theirs";
    }
    const json::Value given(choices);
    note(formatted("{:3} {} answers {} with {}", step_, player.name, waiting.id, json::compact(given)));

    const auto before = copy_of(player);
    const auto answer =
        with_live(player, [&] { return collab::resolve(player.computer->collab, id_, waiting.id, given); });
    note(describe(answer));
    if (!answer) {
        after_flow(player);
        const auto dir = collab::layout::merge_dir_path(player.computer->project(id_).folder, waiting.id);
        const bool given_up = answer.error().ends_with("Get changes again.") || !std::filesystem::exists(dir.path);
        // After any other failure the merge keeps waiting and a later step may try again. The
        // choices made here are then dropped, as they are stored only after an answer that
        // succeeded.
        if (given_up) player.waiting.reset();
        return;
    }
    // Copied before the reset, because waiting refers into player.waiting.
    const auto head = waiting.head;
    player.waiting.reset();
    check_changes(player, before, *answer, head);
    // The check may have left a new waiting merge. With conflicts a, b and c, of which c was left
    // out, the next call starts from the answers to a and b and adds the one to c.
    if (player.waiting) player.waiting->answers = std::move(choices);
    after_flow(player);
}

void Simulation::undo(Player& player) {
    note(formatted("{:3} {} undoes the last merge", step_, player.name));
    const auto answer = with_live(player, [&] { return collab::undo_merge(player.computer->collab, id_); });
    note(describe(answer));
    // Unlike the other flows, a failed undo is checked too, as it may be drawn when there is no
    // merge to go back from.
    check_undone(player, answer);
    after_flow(player);
}

void Simulation::upload(Player& player) {
    note(formatted("{:3} {}'s drafts go up in the background", step_, player.name));
    // The result does not matter here: until the end, a draft that has not gone up still counts as
    // kept.
    std::ignore = player.uploader->step();
}

void Simulation::restart(Player& player) {
    note(formatted("{:3} {}'s computer starts again", step_, player.name));
    // The disk is taken first, as it outlives the computer. The uploader goes before the computer
    // whose collab it was built from, and the old computer is gone before the new one starts on
    // the same disk. Waiting merges, merges to undo and what Live holds stay with the player.
    const auto disk = player.computer->disk();
    player.uploader.reset();
    player.computer.reset();
    world_.clock.advance(std::chrono::seconds(5 + pick(60)));
    player.computer = std::make_unique<Computer>(world_, disk);
    player.uploader = std::make_unique<collab::DraftUploader>(player.computer->collab);
    // The new computer has a new opener, which needs the callback again.
    hand_to_live(player);
    player.live.say_hello(*player.computer);
}

void Simulation::change_weather() {
    const auto forecast = Weather::any(random_);
    note(formatted("{:3} the weather turns: {}", step_, forecast.name));
    weather_.set(forecast);
}

Result<json::Value> Simulation::with_live(Player& player, const std::function<Result<json::Value>()>& flow) {
    // Cleared even when Live will not save, since after_flow would otherwise take the saves of an
    // earlier flow for this one's.
    player.live.saved_during.clear();
    if (live_rests_ || !one_in(3)) return flow();
    // With 7 drawn, Live saves just before the call numbered 7. A flow that ends before its number
    // comes up runs without such a save.
    const long at = 1 + static_cast<long>(pick(40));
    // Has to stay in scope while the flow runs, as it is what watches the calls.
    const WatchedCalls live(player.computer->project(id_).folder, [&](const FileCall& call) {
        if (call.number != at || live_writes_) return;
        live_saves(player, formatted("before {} {}", call.name, Path(call.path).filename().string()));
    });
    return flow();
}

void Simulation::live_saves(Player& player, std::string_view when) {
    if (player.live.holds.empty()) return;
    const auto tag = formatted("{}-{}", to_ascii_lower(player.name), ++player.edits);
    note(formatted("      {}'s Live saves {} with a track {}, {}", player.name,
                   player.live.document.filename().string(), tag, when));
    // Built on what Live holds and not on the file, so a merge written to disk in the meantime is
    // not in these bytes.
    auto bytes = with_track(player.live.holds, tag);
    // Each save here adds one entry to saved_, in the order of Live's own list. after_flow pairs
    // the two by position from the end.
    saved_.push_back({.player = static_cast<std::size_t>(&player - players_.data()), .step = step_, .bytes = bytes});
    // A set that a merge beside it has replaced still holds what the user saves there, and undo goes back to it.
    if (player.live.document != player.computer->set_of(id_)) {
        for (auto& copy : player.merges) {
            if (copy.set == player.live.document) copy.set_bytes = bytes;
        }
    }
    live_writes_ = true;
    player.live.save(*player.computer, std::move(bytes));
    live_writes_ = false;
}

void Simulation::hand_to_live(Player& player) {
    // The callback keeps a reference to the player, so players_ must not grow or move once it is
    // installed.
    player.computer->opener.on_open_path = [this, &player](const Path& set) {
        // Asked whether to save the set that it has open first, the user may answer Save.
        if (!live_rests_ && one_in(3)) live_saves(player, "as the user answers Save before it opens another set");
        player.live.load(*player.computer, set);
    };
}

void Simulation::after_flow(Player& player) {
    const auto based_on = copy_of(player).state.base_version_id;
    // The saves of this flow are the newest. Of a burst into one file the link hands on the newest only.
    const auto& live_saves = player.live.saved_during;
    const auto during = std::span(saved_).last(live_saves.size());
    // For saves into A, B and A again, only the first is marked, because a later one went into the
    // same file.
    for (std::size_t n = 0; n < live_saves.size(); ++n) {
        const auto later = std::span(live_saves).subspan(n + 1);
        during[n].may_be_superseded = std::ranges::find(later, live_saves[n].set, &LiveSave::set) != later.end();
    }
    // Only a rise in this count during the delivery concerns this flow, as earlier errors remain
    // in the list.
    const auto told_before = player.computer->errors("other_set").size();
    player.live.deliver(*player.computer);
    // Emptied whichever branch follows, so that no later flow is checked against these tracks.
    const auto merged_tracks = std::exchange(merged_tracks_, std::nullopt);
    if (player.computer->errors("other_set").size() > told_before) {
        // A merge beside it has made another set the project's, and the user hears that this save is not shared.
        note("      the user is told that this save is not shared");
        for (auto& saved : during) saved.may_be_superseded = true;
    } else if (merged_tracks) {
        check_saves_during_merge(player, *merged_tracks);
    }
    // The base version was read before the delivery, so a difference here comes from Live's saves
    // and not from the flow.
    if (copy_of(player).state.base_version_id != based_on && !player.merges.empty()) {
        note("      Live saved over the merged set before it loaded it: the merge is taken back");
        player.merges.pop_back();
    }
}

void Simulation::settle() {
    weather_.set(calm);
    live_rests_ = true;
    note("    the weather clears, and everyone catches up");
    // One round is seldom enough: if Cy shares last, Ada and Bo are still based on an older
    // version and need another turn.
    for (int round = 0; round < catch_up_rounds; ++round) {
        for (auto& player : players_) {
            ++step_;
            world_.clock.advance(std::chrono::seconds(30));
            if (!catch_up(player)) throw Broken(formatted("{} cannot catch up.", player.name));
        }
        if (agree()) {
            check_no_set_lost(true);
            return;
        }
    }
    throw Broken("The computers do not agree after getting changes and sharing in turn.");
}

bool Simulation::catch_up(Player& player) {
    // A merge left over from the steps is answered before new changes are fetched. Answering is
    // tried up to three times, since an answer may fail or lead to further questions, and a merge
    // still waiting at the end makes this return false.
    for (int asked = 0; player.waiting && asked < 3; ++asked) resolve(player, true);
    get_changes(player);
    for (int asked = 0; player.waiting && asked < 3; ++asked) resolve(player, true);
    return !player.waiting && share(player);
}

bool Simulation::agree() {
    const auto head = world_.service.head(id_);
    const auto head_set = set_of_version(head.id);
    for (auto& player : players_) {
        const auto copy = copy_of(player);
        // Both must match: a copy based on the newest version may still hold a set with changes
        // that are not shared.
        if (copy.state.base_version_id != head.id || copy.set_bytes != head_set) return false;
    }
    for (auto& player : players_) check_files(player, head);
    note(formatted("    all three hold version {}", head.number.value_or(0)));
    return true;
}

Copy Simulation::copy_of(Player& player) {
    auto project = player.computer->project(id_);
    auto set = collab::project_set(project.folder, project.state);
    // A missing set gives empty bytes instead of an error, so a copy can be taken in any state of
    // the folder.
    auto bytes = std::filesystem::is_regular_file(set) ? contents_of(set) : std::string();
    return {.state = std::move(project.state), .set = std::move(set), .set_bytes = std::move(bytes)};
}

std::string Simulation::describe(const Result<json::Value>& answer) const {
    if (!answer) return "      fails: " + answer.error();
    return "      answers " + json::compact(*answer);
}

std::string Simulation::set_of_version(const std::string& version_id) {
    // A set seen once is answered from memory, even if the service no longer lists its version.
    if (const auto known = version_sets_.find(version_id); known != version_sets_.end()) return known->second;
    for (const auto& list :
         {world_.service.versions(id_), world_.service.drafts(id_), world_.service.kept_versions(id_)}) {
        for (const auto& version : list) {
            if (version.id == version_id) return version_sets_[version_id] = world_.service.set_bytes(version);
        }
    }
    throw Broken(formatted("The service has no version {}.", version_id));
}

Head Simulation::head_now() const {
    const auto head = world_.service.head(id_);
    return {.id = head.id, .number = head.number.value_or(0)};
}

void Simulation::note(std::string_view what) {
    log_.add(std::string(what));
}

std::size_t Simulation::pick(std::size_t count) {
    // Gives 0 to count - 1, and count must not be 0. Each call uses up one number, so adding,
    // removing or reordering a draw changes what every seed plays from there on.
    return random_() % count;
}

}  // namespace tessolar::test::simulation
