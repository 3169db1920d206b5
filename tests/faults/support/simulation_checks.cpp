// What each flow's answer claims, held against the service and the disk, and the promise that no save goes missing.

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "base/text.h"
#include "collab/project/layout.h"
#include "faults/support/simulation.h"
#include "faults/support/simulation_song.h"
#include "json/write.h"

namespace tessolar::test::simulation {
namespace {

// Throws at the first promise that does not hold, so the checks after it can rely on what the ones
// before it established.
void expect(bool holds, std::string_view what) {
    if (!holds) throw Broken(std::string(what));
}

/// Whether a file below the project folder is only a passing copy: a draft on its way up, or a merge under way.
bool is_passing(const Path& folder, const Path& file) {
    // The generic form has forward slashes on every platform, as the prefixes below need. Their
    // closing slash keeps a folder whose name merely begins with "drafts" or "merge" from
    // matching.
    const auto relative = file.lexically_relative(folder).generic_string();
    const auto hidden = std::string(collab::layout::hidden_dir_name);
    return relative.starts_with(hidden + "/drafts/") || relative.starts_with(hidden + "/merge/");
}

// Gathers contents rather than names, so a set that was renamed or copied still counts and equal
// copies become one. With `finally`, passing copies are left out, and a save then has to be in a
// lasting place.
std::unordered_set<std::string> sets_below(const Path& folder, bool finally) {
    std::unordered_set<std::string> sets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".als") continue;
        if (finally && is_passing(folder, entry.path())) continue;
        sets.insert(contents_of(entry.path()));
    }
    return sets;
}

}  // namespace

// `before` is the player's copy from ahead of the flow. The key in the answer picks the promise to
// check, and an answer with none of the three keys is itself broken.
void Simulation::check_share(Player& player, const Copy& before, const json::Value& answer) {
    const auto after = copy_of(player);
    if (answer.contains("versionId")) {
        // The head is read now, after the answer, so nobody else may share between the flow and
        // this check.
        const auto head = world_.service.head(id_);
        const auto& version_id = answer["versionId"].text();
        expect(head.id == version_id, "The share answered a version that is not the head of main.");
        expect(answer["number"] == head.number.value_or(0), "The share answered the wrong number.");
        // Live may have saved before the share read the set.
        const auto shared = set_of_version(version_id);
        expect(shared == before.set_bytes || saved_during(player, shared),
               "The new version does not hold the set that was shared.");
        expect(after.state.base_version_id == version_id, "After sharing, the copy is not based on its own version.");
    } else if (answer.contains("behind")) {
        expect(world_.service.head(id_).id != before.state.base_version_id,
               "The share answered that main had moved on, but the copy is based on its head.");
    } else if (answer.contains("nothingToShare")) {
        // Compared by meaning, because a set that differs from its version only in blank lines or
        // indentation has other bytes and still nothing to share.
        expect(meaning_of(before.set_bytes) == meaning_of(set_of_version(before.state.base_version_id)),
               "The share found nothing to share in a set that differs from its version.");
    } else {
        throw Broken("The share answered neither a version, nor behind, nor nothing to share.");
    }
}

// Tells the three outcomes apart: nothing new, a merge that waits for answers, which is noted on
// the player, and a finished merge, which goes on to `check_merged`. The caller passes the head
// that the outcome is measured against.
void Simulation::check_changes(Player& player, const Copy& before, const json::Value& answer, const Head& head) {
    if (answer.contains("upToDate")) {
        expect(before.state.base_version_id == head.id,
               "Getting changes answered up to date for a copy that is not based on the head.");
    } else if (answer.contains("mergeId")) {
        const auto after = copy_of(player);
        // While questions are open the project still has to name the same set file, and its bytes
        // may differ only if Live wrote them during this flow.
        expect(
            after.set == before.set && (after.set_bytes == before.set_bytes || saved_during(player, after.set_bytes)),
            "A merge that waits for answers changed the set.");
        expect(after.state.base_version_id == before.state.base_version_id,
               "A merge that waits for answers moved the copy to another version.");
        // Asked again after some answers, the same merge waits for the rest.
        WaitingMerge waiting{.id = answer["mergeId"].text(), .head = head};
        for (const auto& conflict : answer["conflicts"].elements()) waiting.conflicts.push_back(conflict["id"].text());
        expect(!waiting.conflicts.empty(), "A merge waits for answers to no questions.");
        // Takes the place of a merge noted before, so conflicts that have been answered since are
        // no longer listed.
        player.waiting = std::move(waiting);
    } else {
        check_merged(player, before, answer, head);
    }
}

// Holds a finished merge against the head and the disk. Whenever it returns without throwing it
// has pushed one entry onto `player.merges`, the copy that undo must bring back, and
// `check_undone` pops it again.
void Simulation::check_merged(Player& player, const Copy& before, const json::Value& answer, const Head& head) {
    const auto after = copy_of(player);
    const auto folder = player.computer->project(id_).folder;
    expect(after.state.base_version_id == head.id, "The merge does not leave the copy based on the head.");
    expect(answer["number"] == head.number && after.state.base_number == head.number,
           "The merge answered another number than the head's.");
    expect(answer["setName"] == after.state.set_name, "The merge answered another set than the copy's.");
    expect(std::filesystem::is_regular_file(after.set), "The merged set is not in the project folder.");
    expect(contents_of(collab::layout::base_set(folder)) == set_of_version(head.id),
           "After the merge, the copy's base is not the head's set.");
    expect(player.computer->opener.paths.last() == after.set, "The merged set was not opened.");

    // Undo goes back to the set as the merge left or took it: a merge beside it leaves it be with whatever Live saves
    // there, and a merge in place takes in what Live saved before the comparison.
    auto undo_to = before;
    const auto merged_tracks = tracks_of(after.set_bytes);
    for (const auto& [set, saved] : player.live.saved_during) {
        // A save is recognised by its last track, since `with_track` puts a new track at the end:
        // a save ending in a track Pads counts as taken in when the merged set has a track Pads.
        // Each save needs at least one track for `back()`.
        const bool taken_in = std::ranges::find(merged_tracks, tracks_of(saved).back()) != merged_tracks.end();
        // Saves to other sets do not matter here. When several saves qualify, the last one wins,
        // as it is what the file held in the end.
        if (set == before.set && (after.set != before.set || taken_in)) undo_to.set_bytes = saved;
    }
    // Live may have saved over the merged set before loading it, which takes the merge back once its report comes.
    if (saved_during(player, after.set_bytes)) {
        player.merges.push_back(undo_to);
        return;
    }
    // Edits only ever add tracks, so a merge that drops one has lost someone's work.
    const auto head_set = set_of_version(head.id);
    // Both sides have to survive: the tracks of the player's own set and those of the head. Only
    // names are compared, not their order or the clips below them.
    for (const auto* side : {&before.set_bytes, &head_set}) {
        for (const auto& track : tracks_of(*side)) {
            expect(std::ranges::find(merged_tracks, track) != merged_tracks.end(),
                   formatted("The merge lost the track {}.", track));
        }
    }
    player.merges.push_back(undo_to);
    // Set only here, once the merge's own result was found on disk and no track was missing from
    // it.
    merged_tracks_ = merged_tracks;
}

// A save may survive in two ways. A merge rewrites the set, so there only the save's last track
// can be looked for, while a draft has to hold the save's exact bytes.
void Simulation::check_saves_during_merge(Player& player, const std::vector<std::string>& merged_tracks) {
    for (const auto& [set, saved] : player.live.saved_during) {
        const auto tracks = tracks_of(saved);
        const bool merged = std::ranges::find(merged_tracks, tracks.back()) != merged_tracks.end();
        expect(merged || is_drafted(player, saved),
               formatted("A merge answered success, and the set that Live saved meanwhile is neither in it nor "
                         "drafted:\n{}",
                         saved));
    }
}

// Compares the bytes alone, so a save that Live made to another set during the flow counts as
// well.
bool Simulation::saved_during(const Player& player, const std::string& set) const {
    return std::ranges::find(player.live.saved_during, set, &LiveSave::bytes) != player.live.saved_during.end();
}

// Looks in the drafts folder on disk first and then among the service's drafts, since a draft may
// not have gone up yet.
bool Simulation::is_drafted(Player& player, const std::string& set) {
    const auto drafts = collab::layout::drafts_dir(player.computer->project(id_).folder);
    // The iterator throws for a folder that does not exist, and a project without drafts may have
    // none.
    if (std::filesystem::is_directory(drafts)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drafts)) {
            if (entry.is_regular_file() && contents_of(entry.path()) == set) return true;
        }
    }
    return std::ranges::any_of(world_.service.drafts(id_),
                               [&](const auto& draft) { return set_of_version(draft.id) == set; });
}

// A failed undo is accepted, except when it claims that there is nothing to go back to while a
// merge is still on the stack.
void Simulation::check_undone(Player& player, const Result<json::Value>& answer) {
    if (!answer) {
        // The check depends on this exact wording of the error.
        if (answer.error() == "There is no earlier set to go back to.") {
            expect(player.merges.empty(), "Undo found no merge to go back from, after a merge.");
        }
        return;
    }
    // Has to come before `back()`, which must not be called on an empty vector. Merges are undone
    // last first: after merges A and B, the first undo must restore the copy from before B and the
    // second the one from before A.
    expect(!player.merges.empty(), "Undo went back from a merge that never happened.");
    const auto before = player.merges.back();
    player.merges.pop_back();

    const auto after = copy_of(player);
    expect(after.state.base_version_id == before.state.base_version_id &&
               after.state.base_number == before.state.base_number,
           "Undo did not go back to the version from before the merge.");
    expect(after.state.set_name == before.state.set_name, "Undo did not go back to the set from before the merge.");
    expect(after.set_bytes == before.set_bytes || saved_during(player, after.set_bytes),
           "Undo did not bring back the set as it was before the merge.");
}

// Each file of the version must lie at its path below the project folder with the content that the
// service stores under its hash. Further files in the folder are not looked at.
void Simulation::check_files(Player& player, const sandbox::Version& version) {
    const auto folder = player.computer->project(id_).folder;
    for (const auto& file : version.files) {
        const auto path = folder / Path(file.path);
        expect(
            std::filesystem::is_regular_file(path) && world_.service.content(file.sha256) == contents_of(path),
            formatted("{} does not hold {} as version {} has it.", player.name, file.path, version.number.value_or(0)));
    }
}

// Every save on record must still exist, either on the service as a version, a draft or a kept
// version, or in the folder of the player who made it. Another player's folder does not count.
void Simulation::check_no_set_lost(bool finally) {
    std::unordered_set<std::string> on_service;
    for (const auto& list :
         {world_.service.versions(id_), world_.service.drafts(id_), world_.service.kept_versions(id_)}) {
        for (const auto& version : list) on_service.insert(set_of_version(version.id));
    }

    std::vector<std::unordered_set<std::string>> in_folders;
    // Filled in the order of `players_`, so that `saved.player` is an index into both.
    for (auto& player : players_) in_folders.push_back(sets_below(player.computer->project(id_).folder, finally));

    const auto holds_its_track = [&](const Saved& saved) {
        // The newline ends the name: without it, a lost track Bass would seem present in a set
        // that only has a track Bass 2.
        const auto track = "track " + tracks_of(saved.bytes).back() + "\n";
        const auto holds = [&](const std::string& set) { return set.contains(track); };
        return std::ranges::any_of(on_service, holds) || std::ranges::any_of(in_folders.at(saved.player), holds);
    };
    for (const auto& saved : saved_) {
        if (on_service.contains(saved.bytes) || in_folders.at(saved.player).contains(saved.bytes)) continue;
        // Such a save need not survive byte for byte: it is enough that some set still has its
        // last track, as a later save or a merge would.
        if (saved.may_be_superseded && holds_its_track(saved)) continue;
        throw Broken(formatted("The set that {} saved at step {} is lost:\n{}", players_.at(saved.player).name,
                               saved.step, saved.bytes));
    }
}

}  // namespace tessolar::test::simulation
