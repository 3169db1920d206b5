#include <algorithm>
#include <filesystem>
#include <optional>

#include "collab/drafts/save_hook.h"
#include "collab/kept/copies.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/review/preview.h"
#include "collab/review/reviews.h"
#include "collab/support/band.h"
#include "faults/support/stage.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

const std::string bos_bass = song_with({{"root notes", "walking"}});
const std::string adas_hook = song_with({{"melody", "hook"}});
const std::string both = song_with({{"root notes", "walking"}, {"melody", "hook"}});

/// Ada's project "Song" at its first version, on the service alone.
std::string start_song(Stage& stage, Computer& owner) {
    auto id = stage.world.service.add_project(owner.email(), "Song");
    stage.world.service.add_version(id,
                                    {.set_bytes = std::string(first_song), .files = {{"Samples/kick.wav", "boom"}}});
    return id;
}

/// The text of the project's set on the computer, or none when the computer cannot find it.
std::optional<std::string> set_text(Computer& computer, std::string_view id) {
    const auto project = collab::load_project(computer.collab, id);
    if (!project) return std::nullopt;
    return os::read_file(collab::project_set(project->folder, project->state)).value_or("");
}

/// The name of the project's set on the computer.
std::string set_name(Computer& computer, std::string_view id) {
    const auto project = collab::load_project(computer.collab, id);
    return project ? project->state.set_name : "";
}

/// Whether the answer names the version that is now the head of main.
bool names_the_head(Stage& stage, std::string_view id, const json::Value& answer) {
    const auto head = stage.world.service.head(id);
    return answer["versionId"] == head.id && answer["number"] == head.number.value_or(0);
}

std::int64_t base_number(Computer& computer, std::string_view id) {
    const auto project = collab::load_project(computer.collab, id);
    return project ? project->state.base_number : -1;
}

/// Ada has saved her own change to the set, which the flow is to take further.
void ada_has_saved(Stage& stage, std::string_view flow) {
    auto& ada = stage.add("Ada");
    const auto id = start_song(stage, ada);
    ada.place_project(id);
    ada.save(ada.set_of(id), adas_hook);
    stage.runner = &ada;
    stage.flow = {std::string(flow), id};
    stage.last_save = adas_hook;
}

void draft(Stage& stage) {
    ada_has_saved(stage, "draft");
    stage.done = [id = stage.flow[1]](Stage& done) {
        const auto drafts = done.world.service.drafts(id);
        return std::ranges::any_of(drafts,
                                   [&](const auto& one) { return done.world.service.set_bytes(one) == adas_hook; });
    };
}

void share(Stage& stage) {
    ada_has_saved(stage, "share");
    stage.done = [id = stage.flow[1]](Stage& done) {
        return done.world.service.set_bytes(done.world.service.head(id)) == adas_hook;
    };
    stage.holds = [id = stage.flow[1]](Stage& done, const json::Value& answer) {
        return answer["nothingToShare"] == true || names_the_head(done, id, answer);
    };
}

/// Bo has changed the bass while Ada's hook became version 2, or made other such changes. Answers Bo's computer.
Computer& bo_is_behind(Stage& stage, std::string_view flow, const std::string& bos = bos_bass,
                       const std::string& adas = adas_hook) {
    auto& ada = stage.add("Ada");
    auto& bo = stage.add("Bo");
    const auto id = start_song(stage, ada);
    stage.world.service.add_member(id, bo.email());
    bo.place_project(id);
    bo.save(bo.set_of(id), bos);
    stage.world.service.add_version(id, {.set_bytes = adas, .files = {{"Samples/kick.wav", "boom"}}});
    stage.runner = &bo;
    stage.flow = {std::string(flow), id};
    stage.last_save = bos;
    return bo;
}

/// The merged set has become the project's set on version 2. Without a fault it has this name; a set that cannot be
/// written over goes beside it instead.
void merges_into(Stage& stage, std::string name, const std::string& merged = both) {
    const auto id = stage.flow[1];
    stage.done = [id, merged](Stage& done) {
        return set_text(*done.runner, id) == merged && base_number(*done.runner, id) == 2;
    };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        return answer["upToDate"] == true || (answer["number"] == 2 && answer["setName"] == set_name(*done.runner, id));
    };
    stage.as_planned = [id, name](Stage& done) { return set_name(*done.runner, id) == name; };
}

/// From now on the computer's merges go into the set itself.
void merge_sets_in_place(Computer& computer) {
    auto change = must(computer.user.store.edit());
    change.settings.collab_merged_set_in_place = true;
    must(change.save());
}

void merge_beside(Stage& stage) {
    bo_is_behind(stage, "get_changes");
    merges_into(stage, "Song (v2).als");
}

void merge_in_place(Stage& stage) {
    merge_sets_in_place(bo_is_behind(stage, "get_changes"));
    merges_into(stage, "Song.als");
}

/// Bo and Ada both changed the melody, and Bo, whose merge waits for his answer, takes Ada's.
void resolve(Stage& stage, bool in_place) {
    const auto bos_tune = song_with({{"melody", "Bo's tune"}});
    const auto adas_tune = song_with({{"melody", "Ada's tune"}});
    auto& bo = bo_is_behind(stage, "resolve", bos_tune, adas_tune);
    if (in_place) merge_sets_in_place(bo);
    const auto id = stage.flow[1];
    stage.flow.push_back(must(collab::get_changes(bo.collab, id))["mergeId"].text());
    stage.flow.emplace_back(R"({"track:Lead": "theirs"})");
    merges_into(stage, in_place ? "Song.als" : "Song (v2).als", adas_tune);
    stage.repeatable = false;
}

void resolve_beside(Stage& stage) {
    resolve(stage, false);
}

void resolve_in_place(Stage& stage) {
    resolve(stage, true);
}

void undo(Stage& stage) {
    auto& bo = bo_is_behind(stage, "undo");
    const auto id = stage.flow[1];
    must(collab::get_changes(bo.collab, id));
    stage.repeatable = false;
    stage.replaces_unread = true;
    stage.done = [id](Stage& done) {
        return set_text(*done.runner, id) == bos_bass && base_number(*done.runner, id) == 1;
    };
}

/// Bo has merged version 2 into his set itself, and goes back.
void undo_in_place(Stage& stage) {
    auto& bo = bo_is_behind(stage, "undo");
    merge_sets_in_place(bo);
    const auto id = stage.flow[1];
    must(collab::get_changes(bo.collab, id));
    stage.repeatable = false;
    stage.replaces_unread = true;
    stage.done = [id](Stage& done) {
        return set_text(*done.runner, id) == bos_bass && base_number(*done.runner, id) == 1;
    };
}

/// Bo's merge into his set itself was cut off once the set was written, and he got changes again before going back.
void undo_after_a_cut_off_merge_in_place(Stage& stage) {
    undo_in_place(stage);
    auto& bo = *stage.runner;
    const auto id = stage.flow[1];
    const auto folder = bo.project(id).folder;
    must(collab::undo_merge(bo.collab, id));
    {
        const os::FixedTemporaryNames fixed;
        const auto obstacle = os::Temporary::folder(os::FixedTemporaryNames::of(collab::layout::state_file(folder)));
        must(os::create_folder(obstacle.path()));
        EXPECT_FALSE(collab::get_changes(bo.collab, id));
    }
    must(collab::get_changes(bo.collab, id));
}

/// Ada's project list was damaged before she saved.
void draft_with_a_damaged_list(Stage& stage) {
    draft(stage);
    stage.damaged = put_file(collab::projects_list_path(stage.runner->places), "[{");
}

/// Bo's state was damaged after he saved his bass, and he opens the project again.
void open_after_a_damaged_state(Stage& stage) {
    auto& bo = bo_is_behind(stage, "open");
    const auto id = stage.flow[1];
    stage.damaged = put_file(collab::layout::state_file(bo.project(id).folder), "{");
    stage.done = [id](Stage& done) {
        const auto project = collab::load_project(done.runner->collab, id);
        return project && os::read_file(collab::project_set(project->folder, project->state)) == adas_hook &&
               std::ranges::any_of(collab::list_kept_copies(project->folder, ""), [&](const auto& copy) {
                   return os::read_file(collab::layout::before_merge_file(project->folder, copy.id, ".als")) ==
                          bos_bass;
               });
    };
    stage.holds = [](Stage&, const json::Value& answer) { return answer["opened"] == true; };
}

/// Bo's bass waits for review on Ada's project, and Ada has a change of her own in her set. Answers the review.
sandbox::Review bo_waits_for_review(Stage& stage, std::string_view flow) {
    auto& ada = stage.add("Ada");
    auto& service = stage.world.service;
    const auto id = start_song(stage, ada);
    service.add_member(id, "bo@example.test");
    const auto draft = service.add_version(id, {.author_email = "bo@example.test",
                                                .kind = "draft",
                                                .set_bytes = bos_bass,
                                                .files = {{"Samples/kick.wav", "boom"}}});
    const auto review = service.add_review(id, draft.id, "walking bass");
    ada.place_project(id);
    const auto unfinished = song_with({{"melody", "unfinished"}});
    ada.save(ada.set_of(id), unfinished);
    stage.runner = &ada;
    stage.flow = {std::string(flow), id, review.id};
    stage.last_save = unfinished;
    return review;
}

/// The preview of the review, as long as the review owns it.
std::optional<Path> heard_preview(Stage& stage, std::string_view review_id) {
    const auto project = collab::load_project(stage.runner->collab, stage.flow[1]);
    if (!project) return std::nullopt;
    const auto review = collab::read_heard_review(project->folder, review_id);
    if (!review) return std::nullopt;
    return collab::preview_set(*review).value();
}

void listen(Stage& stage) {
    const auto review = bo_waits_for_review(stage, "listen");
    stage.done = [id = review.id](Stage& done) {
        const auto preview = heard_preview(done, id);
        return preview && os::read_file(*preview) == bos_bass;
    };
    stage.holds = [](Stage&, const json::Value& answer) { return answer["opened"] == true; };
}

/// Ada has listened before, and saved a change of her own into the preview, which she now builds again.
void listen_again(Stage& stage) {
    listen(stage);
    auto& ada = *stage.runner;
    must(collab::review_open(ada.collab, stage.flow[1], stage.flow[2]));
    stage.last_save = song_with({{"root notes", "walking"}, {"melody", "Ada's idea"}});
    ada.save(heard_preview(stage, stage.flow[2]).value(), stage.last_save);
}

/// Ada, who has listened to Bo's bass, accepts it.
void accept(Stage& stage) {
    const auto review = bo_waits_for_review(stage, "accept");
    const auto id = stage.flow[1];
    must(collab::review_open(stage.runner->collab, id, review.id));
    stage.repeatable = false;
    stage.done = [id](Stage& done) {
        const auto& held = done.world.service;
        return held.set_bytes(held.head(id)) == bos_bass && held.reviews(id).at(0).status == "accepted";
    };
    stage.holds = [id](Stage& done, const json::Value& answer) { return names_the_head(done, id, answer); };
}

/// Ada, with a change of her own in her set, joins live work that runs on version 2, Bo's bass.
void switch_live_work(Stage& stage) {
    auto& ada = stage.add("Ada");
    const auto id = start_song(stage, ada);
    ada.place_project(id);
    ada.save(ada.set_of(id), adas_hook);
    // The samples differ on the two sides, so the switch replaces Ada's and keeps them aside.
    const auto version =
        stage.world.service.add_version(id, {.set_bytes = bos_bass, .files = {{"Samples/kick.wav", "Bo's boom"}}});

    stage.runner = &ada;
    stage.flow = {"switch", id, version.id};
    stage.last_save = adas_hook;
    stage.whole_samples = {"boom", "Bo's boom"};
    // The join has compared the set with the version before, and the user has chosen to switch.
    stage.replaces_unread = true;
    stage.done = [id](Stage& done) {
        const auto kick = done.runner->set_of(id).parent_path() / "Samples" / "kick.wav";
        return set_text(*done.runner, id) == bos_bass && base_number(*done.runner, id) == 2 &&
               os::read_file(kick) == "Bo's boom";
    };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        return answer["set"] == to_text(done.runner->set_of(id));
    };
}

/// Ada's live work has ended with her set saved, and main has moved on to Bo's bass: during the work, when someone in
/// the room made it, or before it.
void leave_live_work(Stage& stage, bool moved_on_in_the_room) {
    auto& ada = stage.add("Ada");
    const auto id = start_song(stage, ada);
    ada.place_project(id);
    stage.world.service.add_version(id, {.set_bytes = bos_bass, .files = {{"Samples/kick.wav", "boom"}}});
    ada.save(ada.set_of(id), both);

    stage.runner = &ada;
    const std::string work_ended = moved_on_in_the_room ? "9999-12-31T00:00:00.000Z" : "2000-01-01T00:00:00.000Z";
    stage.flow = {"leave", id, "2000-01-01T00:00:00.000Z", work_ended};
    stage.last_save = both;
    if (moved_on_in_the_room) {
        stage.done = [id](Stage& done) { return done.world.service.set_bytes(done.world.service.head(id)) == both; };
        // A share that was cut off once the service had the version finds nothing more to share.
        stage.holds = [id](Stage& done, const json::Value& answer) {
            return answer["nothingToShare"] == true || names_the_head(done, id, answer);
        };
    } else {
        stage.done = [id](Stage& done) {
            const auto& service = done.world.service;
            const auto kept = service.kept_versions(id);
            return std::ranges::any_of(kept, [&](const auto& one) { return service.set_bytes(one) == both; });
        };
        stage.holds = [id](Stage& done, const json::Value& answer) {
            return answer.contains("kept") && base_number(*done.runner, id) == 1;
        };
    }
}

void leave_after_main_moved_on_in_the_room(Stage& stage) {
    leave_live_work(stage, true);
}

void leave_after_main_moved_on_before(Stage& stage) {
    leave_live_work(stage, false);
}

/// Ada's project is on the service alone, and she opens it.
void open_new_copy(Stage& stage) {
    auto& ada = stage.add("Ada");
    const auto id = start_song(stage, ada);
    stage.runner = &ada;
    stage.flow = {"open", id};
    stage.last_save = std::string(first_song);
    stage.listed = false;
    stage.done = [id](Stage& done) { return set_text(*done.runner, id) == first_song; };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        const auto project = collab::load_project(done.runner->collab, id);
        // Run again, it opens the copy that is now here, and has no folder to tell.
        return answer["opened"] == true && project &&
               (!answer.contains("folder") || answer["folder"] == to_text(project->folder));
    };
}

/// Ada, with a change of her own in her set, opens the first version of her project, which has two.
void open_old_version(Stage& stage) {
    ada_has_saved(stage, "open_version");
    const auto id = stage.flow[1];
    stage.flow.push_back(stage.world.service.head(id).id);
    stage.world.service.add_version(id, {.set_bytes = bos_bass, .files = {{"Samples/kick.wav", "boom"}}});
    stage.done = [](Stage& done) {
        const auto copies = ending_in(files_below(collab::read_only_root(done.runner->places)), ".als");
        return std::ranges::any_of(copies, [](const Path& set) { return os::read_file(set) == first_song; });
    };
    stage.holds = [](Stage&, const json::Value& answer) { return answer["opened"] == true; };
}

/// Ada's save has become a draft on her computer, which she sends for review.
void send_for_review(Stage& stage) {
    ada_has_saved(stage, "send_for_review");
    auto& ada = *stage.runner;
    const auto id = stage.flow[1];
    collab::on_set_saved(ada.collab, ada.set_of(id), std::nullopt);
    stage.done = [id](Stage& done) {
        const auto& service = done.world.service;
        return std::ranges::any_of(service.reviews(id), [&](const sandbox::Review& review) {
            const auto drafts = service.drafts(id);
            const auto draft = std::ranges::find(drafts, review.draft_id, &sandbox::Version::id);
            return draft != drafts.end() && service.set_bytes(*draft) == adas_hook;
        });
    };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        const auto reviews = done.world.service.reviews(id);
        return std::ranges::any_of(reviews, [&](const auto& review) { return answer["reviewId"] == review.id; });
    };
}

/// Ada, who saved an idea of her own into the preview of Bo's bass, closes the review.
void close_review(Stage& stage) {
    listen_again(stage);
    stage.flow.front() = "close_review";
    stage.holds = [](Stage&, const json::Value& answer) { return answer == json::Value(json::Object()); };
    // What could not be removed stays behind, but no longer passes for a review that was listened to.
    stage.done = [](Stage& done) { return !heard_preview(done, done.flow[2]); };
    stage.as_planned = [](Stage& done) {
        const auto folder = done.runner->project(done.flow[1]).folder;
        const auto files = files_below(folder);
        return !os::exists(collab::layout::merge_dir_path(folder, done.flow[2]).path) &&
               std::ranges::none_of(files,
                                    [](const Path& file) { return to_text(file.filename()).contains("(review - "); });
    };
}

/// The project's set that a kept copy was made into, or none.
std::optional<Path> set_made_of_copy(Stage& stage, std::string_view name) {
    const auto project = collab::load_project(stage.runner->collab, stage.flow[1]);
    if (!project || name.empty() || !to_text(to_path(name).filename()).contains("(copy from ")) return std::nullopt;
    auto set = project->folder / to_path(name);
    if (os::read_file(set) != adas_hook) return std::nullopt;
    return set;
}

/// Ada's hook was kept before her set was replaced, and she has saved an unfinished idea since. She opens the copy.
void open_kept_copy(Stage& stage) {
    ada_has_saved(stage, "open_kept");
    auto& ada = *stage.runner;
    const auto id = stage.flow[1];
    const auto copy =
        must(collab::keep_copy(ada.collab, ada.project(id).folder, ada.set_of(id), collab::kept_for::merge));
    stage.flow.push_back(copy.value());
    stage.last_save = song_with({{"melody", "unfinished"}});
    ada.save(ada.set_of(id), stage.last_save);
    stage.done = [](Stage& done) {
        const auto project = collab::load_project(done.runner->collab, done.flow[1]);
        if (!project) return false;
        const auto sets = ending_in(files_below(project->folder), ".als");
        return std::ranges::any_of(sets, [&](const Path& set) {
            return set.parent_path() == project->folder && set_made_of_copy(done, to_text(set.filename()));
        });
    };
    stage.holds = [](Stage& done, const json::Value& answer) {
        return answer["opened"] == true && answer["setName"].is_string() &&
               set_made_of_copy(done, answer["setName"].text()).has_value();
    };
}

/// The newest project "Song" that is on the computer, or none.
std::string created_song(Stage& stage) {
    std::string found;
    for (const auto& project : stage.world.service.projects()) {
        if (project.name == "Song" && collab::load_project(stage.runner->collab, project.id)) found = project.id;
    }
    return found;
}

/// Ada turns a set on her desk, which uses a sample beside it, into the project "Song".
void create_project(Stage& stage) {
    auto& ada = stage.add("Ada");
    const auto desk = ada.home.path() / "Desk";
    ada.save(desk / "Samples" / "kick.wav", "boom");
    ada.save(desk / "Idea.als", first_song);
    stage.runner = &ada;
    stage.flow = {"create", to_text(desk / "Idea.als"), "Song"};
    stage.project = created_song;
    stage.last_save = std::string(first_song);
    stage.listed = false;
    stage.repeatable = false;
    stage.done = [desk](Stage& done) {
        const auto id = created_song(done);
        return !id.empty() && set_text(*done.runner, id) == first_song &&
               done.world.service.set_bytes(done.world.service.head(id)) == first_song &&
               os::read_file(desk / "Idea.als") == first_song && os::read_file(desk / "Samples" / "kick.wav") == "boom";
    };
    stage.holds = [](Stage& done, const json::Value& answer) {
        if (!answer["projectId"].is_string()) return false;
        const auto project = collab::load_project(done.runner->collab, answer["projectId"].text());
        return project && answer["folder"] == to_text(project->folder) &&
               os::read_file(collab::project_set(project->folder, project->state)) == first_song;
    };
}

}  // namespace

/// The files below a folder, its sub-folders' included.
std::vector<Path> files_below(const Path& folder) {
    std::vector<Path> files;
    std::error_code failure;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, failure)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

std::vector<Path> ending_in(const std::vector<Path>& files, std::string_view ending) {
    std::vector<Path> found;
    for (const auto& file : files) {
        if (to_text(file.filename()).ends_with(ending)) found.push_back(file);
    }
    return found;
}

std::vector<Scene> scenes() {
    return {{"KeepingADraft", draft},
            {"Sharing", share},
            {"MergingBeside", merge_beside},
            {"MergingInPlace", merge_in_place},
            {"ResolvingBeside", resolve_beside},
            {"ResolvingInPlace", resolve_in_place},
            {"UndoingAMerge", undo},
            {"UndoingAMergeInPlace", undo_in_place},
            {"UndoingAfterACutOffMergeInPlace", undo_after_a_cut_off_merge_in_place},
            {"KeepingADraftWithADamagedList", draft_with_a_damaged_list},
            {"OpeningAfterADamagedState", open_after_a_damaged_state},
            {"ListeningToAReview", listen},
            {"ListeningAgainAfterASave", listen_again},
            {"AcceptingAReview", accept},
            {"SwitchingLiveWork", switch_live_work},
            {"LeavingLiveWorkInWhichMainMovedOn", leave_after_main_moved_on_in_the_room},
            {"LeavingLiveWorkBehindMain", leave_after_main_moved_on_before},
            {"OpeningANewCopy", open_new_copy},
            {"OpeningAnOldVersion", open_old_version},
            {"SendingForReview", send_for_review},
            {"ClosingAReview", close_review},
            {"OpeningAKeptCopy", open_kept_copy},
            {"CreatingAProject", create_project}};
}

}  // namespace tessolar::test
