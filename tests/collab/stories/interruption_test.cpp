// A flow is cut off at one of its writes, and the user simply works on. Nobody's changes may go missing from main.

#include <tuple>

#include "collab/drafts/upload.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/share/share.h"
#include "collab/support/band.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

/// Whether sets are replaced in place, and the file in the project folder that cannot be written.
using Cut = std::tuple<bool, std::string>;

struct Interrupted : Band, testing::WithParamInterface<Cut> {
    Interrupted() {
        if (std::get<bool>(GetParam())) work_in_place(bo);
        edit(bo, "root notes", "walking");
        must(flush_drafts(bo.collab, bo.client, folder(bo)));
    }

    /// Runs the flow with a folder in the way of the file's next version.
    template <class Flow>
    Result<json::Value> cut_off(Flow flow) {
        const os::FixedTemporaryNames fixed;
        const auto obstacle =
            os::Temporary::folder(os::FixedTemporaryNames::of(folder(bo) / std::get<std::string>(GetParam())));
        must(os::create_folder(obstacle.path()));
        return flow();
    }

    void expect_work_to_go_on(std::string_view tune) {
        service.clear_faults();
        edit(bo, "four on the floor", "breakbeat");
        if (share(bo).contains("behind")) {
            get_changes(bo);
            share(bo);
        }
        EXPECT_EQ(head_text(),
                  song_with({{"root notes", "walking"}, {"melody", tune}, {"four on the floor", "breakbeat"}}));
    }
};

struct InterruptedMerge : Interrupted {};
struct InterruptedUndo : Interrupted {};
struct InterruptedShare : Interrupted {};

TEST_P(InterruptedMerge, LosesNothing) {
    publish(ada, "melody", "hook");
    EXPECT_FALSE(cut_off([&] { return collab::get_changes(bo.collab, id); }));
    expect_work_to_go_on("hook");
}

TEST_P(InterruptedUndo, LosesNothing) {
    publish(ada, "melody", "hook");
    service.inject("POST */versions", sandbox::fault::drop(), sandbox::always());
    get_changes(bo);
    EXPECT_FALSE(cut_off([&] { return undo_merge(bo.collab, id); }));
    expect_work_to_go_on("hook");
}

TEST_P(InterruptedShare, LosesNothing) {
    EXPECT_FALSE(cut_off([&] { return share_version(bo.collab, id, "", false, collab::Skip{}); }));
    expect_work_to_go_on("melody");
}

const std::string state_file = ".tessolar/state.json";
const std::string base_set = ".tessolar/base.als";
const std::string base_manifest = ".tessolar/base-manifest.json";
const auto every_write =
    testing::Combine(testing::Bool(), testing::Values(state_file, base_set, base_manifest, ".tessolar/queue.json"));

INSTANTIATE_TEST_SUITE_P(AtARecord, InterruptedMerge, every_write);
INSTANTIATE_TEST_SUITE_P(AtTheSet, InterruptedMerge, testing::Values(Cut{false, "Song (v2).als"}));
INSTANTIATE_TEST_SUITE_P(AtARecord, InterruptedUndo, every_write);
INSTANTIATE_TEST_SUITE_P(AtTheSet, InterruptedUndo, testing::Values(Cut{true, "Song.als"}));
INSTANTIATE_TEST_SUITE_P(AtARecord, InterruptedShare,
                         testing::Combine(testing::Values(false), testing::Values(state_file, base_set)));

}  // namespace
}  // namespace tessolar::test
