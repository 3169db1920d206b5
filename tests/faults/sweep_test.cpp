// Each flow runs again and again in a program of its own, with the first, the second, … of its file-changing calls
// failing for a full disk, and then with the process killed at that call, until the flow gets through. After every
// run, the user's last save is still there, every record still reads, a success was real, and the flow, run again,
// gets through: in the same program once the disk has room, and after a restart once the program was killed. Then Live
// saves the set at each of those calls in turn, and its save must be in the set or a kept copy, and drafted.

#include <gmock/gmock.h>

#include <iostream>

#include "base/support/results.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/record_file.h"
#include "faults/support/flow_run.h"
#include "faults/support/stage.h"
#include "json/read.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

namespace layout = collab::layout;

template <class T>
void expect_reads(const Path& file) {
    const auto record = collab::read_record<T>(file);
    EXPECT_TRUE(record) << file << ": " << record.error();
}

/// The folder that the project list names for the project. Fails the test when the list has lost it, or, for a
/// project that was not `listed` yet, no longer reads.
std::optional<Path> listed_folder(Stage& stage) {
    const auto& computer = *stage.runner;
    const auto id = stage.project(stage);
    const auto list = collab::projects_list_path(computer.places);
    if (!stage.listed && !os::exists(list)) return std::nullopt;
    const auto entries = collab::read_record<std::vector<collab::Entry>>(list);
    if (!entries && stage.damaged == list) return std::nullopt;
    EXPECT_TRUE(entries) << list << ": " << (entries ? "" : entries.error());
    if (!entries) return std::nullopt;
    const auto entry = std::ranges::find(*entries, id, &collab::Entry::project_id);
    EXPECT_TRUE(entry != entries->end() || !stage.listed) << "the project list has lost the project";
    if (entry == entries->end()) return std::nullopt;
    return entry->folder;
}

/// What a fault may never do: lose the user's last save or leave a record that no longer reads.
void expect_nothing_lost(Stage& stage) {
    auto& computer = *stage.runner;
    auto records = files_below(computer.places.data);
    const auto folder = listed_folder(stage);
    if (folder) std::ranges::copy(files_below(layout::hidden_dir(*folder)), std::back_inserter(records));
    for (const auto& record : ending_in(records, ".json")) {
        // What a damaged record held is kept as it was.
        if (to_text(record.filename()).contains(".damaged-") || record == stage.damaged) continue;
        const auto parsed = json::parse(os::read_file(record).value_or(""));
        EXPECT_TRUE(parsed) << record << ": " << (parsed ? "" : parsed.error());
    }
    if (!folder) return;
    const auto files = files_below(*folder);
    EXPECT_TRUE(std::ranges::any_of(files, [&](const Path& file) { return os::read_file(file) == stage.last_save; }))
        << "the last save is in no file of the project folder";
    const auto sample = *folder / "Samples" / "kick.wav";
    if (os::exists(sample)) {
        EXPECT_THAT(stage.whole_samples, testing::Contains(os::read_file(sample).value_or("")))
            << "the sample is damaged";
    }

    const auto state = collab::read_state(*folder);
    EXPECT_TRUE(state || stage.damaged == layout::state_file(*folder)) << (state ? "" : state.error());
    // The flows set a damaged queue aside and go on with an empty one, so the file itself has to read.
    if (os::exists(layout::queue_file(*folder))) expect_reads<collab::Queue>(layout::queue_file(*folder));
    for (const auto& file : files) {
        EXPECT_FALSE(to_text(file.filename()).starts_with("queue.damaged-")) << "the draft queue was damaged: " << file;
    }
    if (os::exists(layout::kept_file(*folder))) expect_reads<collab::Kept>(layout::kept_file(*folder));
    for (const auto& note : ending_in(files, layout::kept_note_ending)) expect_reads<collab::Note>(note);
    if (const auto merges = os::list_folder(layout::merges_dir(*folder))) {
        for (const auto& merge : *merges) {
            const auto plan = collab::layout::MergeDir{merge.path}.plan();
            if (os::exists(plan)) expect_reads<collab::Plan>(plan);
        }
    }
}

using Case = std::tuple<Scene, Hit>;

class Sweep : public testing::TestWithParam<Case> {
protected:
    /// Runs the flow on a fresh stage with the fault at this call. False once the flow got through untouched.
    bool hits(long call) {
        const auto& [scene, hit] = GetParam();
        Stage stage;
        scene.build(stage);
        FlowProgram program(*stage.runner, stage.flow, FaultAt{.call = call, .hit = hit});
        const auto& run = program.first();
        SCOPED_TRACE(formatted("{} with call {} hit:\n{}", scene.name, call, run.told()));

        EXPECT_TRUE(run.killed() || !run.line.is_null()) << "the flow program broke down";
        expect_nothing_lost(stage);
        if (run.answered()) {
            EXPECT_TRUE(stage.done(stage)) << "a success without the work";
            EXPECT_TRUE(stage.holds(stage, run.line["answer"])) << "an answer that is not so";
        }
        if (!run.hit()) {
            EXPECT_EQ(program.end(), 0);
            EXPECT_TRUE(run.answered()) << "the flow failed without a fault";
            EXPECT_TRUE(stage.as_planned(stage)) << "without a fault, the flow did not do as it should";
            EXPECT_GT(call, 1) << "the flow changed no file";
            return false;
        }
        if (stage.repeatable || !stage.done(stage)) {
            goes_on(stage, program);
        } else {
            EXPECT_EQ(program.end(), run.killed() ? 128 + 9 : 0);
        }
        return true;
    }

    /// Without the fault, the flow gets through what the fault left behind.
    static void goes_on(Stage& stage, FlowProgram& program) {
        auto again = program.again();
        if (again.answered() && again.line["answer"]["behind"] == true) {
            // A copy whose share was cut off after the service took it is merely behind: the user gets changes first.
            const auto got = run_flow(*stage.runner, {"get_changes", stage.project(stage)}, std::nullopt);
            EXPECT_TRUE(got.answered()) << "getting changes after a cut-off share:\n" << got.told();
            again = run_flow(*stage.runner, stage.flow, std::nullopt);
        }
        SCOPED_TRACE(formatted("run again:\n{}", again.told()));
        EXPECT_EQ(again.exit_code, 0);
        EXPECT_TRUE(again.answered()) << "the project cannot go on";
        EXPECT_TRUE(stage.done(stage)) << "run again, the flow did not do its work";
        if (again.answered()) {
            EXPECT_TRUE(stage.holds(stage, again.line["answer"])) << "run again, an answer that is not so";
        }
        expect_nothing_lost(stage);
    }
};

TEST_P(Sweep, NeitherLosesASetNorClaimsWorkThatItDidNotDo) {
    long call = 1;
    while (hits(call) && !HasFailure()) ++call;
    RecordProperty("runs", static_cast<int>(call));
    std::cout << "[ sweep    ] the flow got through at run " << call << "\n";
}

/// Whether a draft or a version of the project on the service holds the work of Live's save: its own line, which a
/// merge that took the save in carries on.
bool on_service(Stage& stage, std::string_view id, std::string_view line) {
    const auto& service = stage.world.service;
    const auto holds = [&](const auto& version) { return service.set_bytes(version).contains(line); };
    return std::ranges::any_of(service.drafts(id), holds) || std::ranges::any_of(service.versions(id), holds);
}

/// Whether a kept copy holds exactly these bytes.
bool in_a_kept_copy(const Path& folder, std::string_view bytes) {
    const auto kept = files_below(layout::before_merge_dir(folder));
    return std::ranges::any_of(kept, [&](const Path& file) { return os::read_file(file) == bytes; });
}

/// Live saves the set at one file-changing call of the flow after another, as it does whenever the user presses Ctrl+S.
/// Live's report of the save comes through the link once the flow has let go of the project. Then the save is in the
/// set or a kept copy. In a copy whose saves become drafts, its work is also drafted: by the save hook when the save is
/// not taken for our own write, by the flow that swapped it out otherwise, or within the work that the flow did. Only
/// where the user is told, by the flow's failure or an error about the save, or where the flow replaced the set
/// without reading it and kept what it replaced, may the save be kept alone.
class LiveSaving : public testing::TestWithParam<Scene> {
protected:
    /// False once the flow got through before the chosen call.
    bool saves_at(long call) {
        Stage stage;
        GetParam().build(stage);
        const auto id = stage.project(stage);
        const auto project = collab::load_project(stage.runner->collab, id);
        if (!project) return false;
        const auto line = formatted("track Saved by Live at call {}\n", call);
        const LiveSave save{.set = collab::project_set(project->folder, project->state),
                            .bytes = stage.last_save + line};
        FlowProgram program(*stage.runner, stage.flow, FaultAt{.call = call, .hit = Hit::save, .save = save});
        const auto run = program.first();
        program.end();
        SCOPED_TRACE(formatted("{} with a save at call {}:\n{}", GetParam().name, call, run.told()));
        if (!run.hit()) return false;

        const auto reported = run_flow(*stage.runner, {"live_saved", id, to_text(save.set)}, std::nullopt);
        SCOPED_TRACE(formatted("Live's report of the save:\n{}", reported.told()));
        EXPECT_TRUE(reported.answered()) << "the save hook could not take Live's report";

        const auto files = files_below(project->folder);
        EXPECT_TRUE(std::ranges::any_of(files, [&](const Path& file) { return os::read_file(file) == save.bytes; }))
            << "Live's save is in no file of the project folder";
        const auto& errors = reported.line["errors"];
        const bool told = run.line.contains("failure") || (errors.is_array() && !errors.elements().empty());
        const bool kept_as_replaced = stage.replaces_unread && in_a_kept_copy(project->folder, save.bytes);
        if (!collab::is_read_only(project->state) && !told && !kept_as_replaced) {
            EXPECT_TRUE(on_service(stage, id, line)) << "Live's save is neither drafted nor told to the user";
        }
        return true;
    }
};

TEST_P(LiveSaving, KeepsASaveThatComesAtAnyStepOfTheFlow) {
    long call = 1;
    while (saves_at(call) && !HasFailure()) ++call;
    std::cout << "[ sweep    ] the flow got through before call " << call << "\n";
}

INSTANTIATE_TEST_SUITE_P(Flows, LiveSaving, testing::ValuesIn(scenes()),
                         [](const testing::TestParamInfo<Scene>& scene) { return scene.param.name; });

std::string case_name(const testing::TestParamInfo<Case>& info) {
    const auto& [scene, hit] = info.param;
    return scene.name + (hit == Hit::full ? "OnAFullDisk" : "WhenKilled");
}

INSTANTIATE_TEST_SUITE_P(Flows, Sweep,
                         testing::Combine(testing::ValuesIn(scenes()), testing::Values(Hit::full, Hit::kill)),
                         case_name);

}  // namespace
}  // namespace tessolar::test
