#include <algorithm>
#include <optional>

#include "collab/merge/get_changes.h"
#include "collab/project/list.h"
#include "collab/review/reviews.h"
#include "collab/support/band.h"
#include "faults/support/stage.h"
#include "os/file.h"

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

/// Bo has changed the bass while Ada's hook became version 2. Answers Bo's computer.
Computer& bo_is_behind(Stage& stage, std::string_view flow) {
    auto& ada = stage.add("Ada");
    auto& bo = stage.add("Bo");
    const auto id = start_song(stage, ada);
    stage.world.service.add_member(id, bo.email());
    bo.place_project(id);
    bo.save(bo.set_of(id), bos_bass);
    stage.world.service.add_version(id, {.set_bytes = adas_hook, .files = {{"Samples/kick.wav", "boom"}}});
    stage.runner = &bo;
    stage.flow = {std::string(flow), id};
    stage.last_save = bos_bass;
    return bo;
}

/// The merged set has become the project's set on version 2. Without a fault it has this name; a set that cannot be
/// written over goes beside it instead.
void merges_into(Stage& stage, std::string name) {
    const auto id = stage.flow[1];
    stage.done = [id](Stage& done) { return set_text(*done.runner, id) == both && base_number(*done.runner, id) == 2; };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        return answer["upToDate"] == true || (answer["number"] == 2 && answer["setName"] == set_name(*done.runner, id));
    };
    stage.as_planned = [id, name](Stage& done) { return set_name(*done.runner, id) == name; };
}

void merge_beside(Stage& stage) {
    bo_is_behind(stage, "get_changes");
    merges_into(stage, "Song (v2).als");
}

void merge_in_place(Stage& stage) {
    auto& bo = bo_is_behind(stage, "get_changes");
    auto change = must(bo.user.store.edit());
    change.settings.collab_merged_set_in_place = true;
    must(change.save());
    merges_into(stage, "Song.als");
}

void undo(Stage& stage) {
    auto& bo = bo_is_behind(stage, "undo");
    const auto id = stage.flow[1];
    must(collab::get_changes(bo.collab, id));
    stage.repeatable = false;
    stage.done = [id](Stage& done) {
        return set_text(*done.runner, id) == bos_bass && base_number(*done.runner, id) == 1;
    };
}

/// Bo's bass waits for review; Ada, who has a change of her own in her set, has listened to it and accepts it.
void accept(Stage& stage) {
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
    must(collab::review_open(ada.collab, id, review.id));

    stage.runner = &ada;
    stage.flow = {"accept", id, review.id};
    stage.last_save = unfinished;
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
    const auto version =
        stage.world.service.add_version(id, {.set_bytes = bos_bass, .files = {{"Samples/kick.wav", "boom"}}});

    stage.runner = &ada;
    stage.flow = {"switch", id, version.id};
    stage.last_save = adas_hook;
    stage.done = [id](Stage& done) {
        return set_text(*done.runner, id) == bos_bass && base_number(*done.runner, id) == 2;
    };
    stage.holds = [id](Stage& done, const json::Value& answer) {
        return answer["set"] == to_text(done.runner->set_of(id));
    };
}

}  // namespace

std::vector<Scene> scenes() {
    return {{"KeepingADraft", draft},
            {"Sharing", share},
            {"MergingBeside", merge_beside},
            {"MergingInPlace", merge_in_place},
            {"UndoingAMerge", undo},
            {"AcceptingAReview", accept},
            {"SwitchingLiveWork", switch_live_work}};
}

}  // namespace tessolar::test
