#include "flows/getting_changes.h"

#include "collab/merge/get_changes.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/transfer/hash_cache.h"
#include "engine/commands.h"
#include "engine/merge.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::bench {
namespace {

struct ThreeSets {
    Path base;
    Path mine;
    Path theirs;
};

ThreeSets three_sets_in(const Path& folder) {
    return {folder / "base.als", folder / "mine.als", folder / "theirs.als"};
}

Result<> expect_in(const Path& set, std::string_view line) {
    TRY_ASSIGN(const auto text, plainly(os::read_file(set)));
    if (!text.contains(line)) return fail("{} lacks \"{}\"", set, line);
    return {};
}

}  // namespace

GettingChanges::GettingChanges(Band& band, Path scratch)
    : band_(band), scratch_(std::move(scratch)), engine_({.program_folder = band.ada->places.program_folder}, clock_) {}

Result<> GettingChanges::prepare() {
    ++round_;
    auto& [service, ada, bo, project_id] = band_;
    TRY_ASSIGN(const auto ada_set, band_.set_of(*ada));
    TRY(add_track(ada_set, formatted("Ada {}", round_)));
    TRY(send_drafts(*ada, ada_set.parent_path()));

    TRY_ASSIGN(const auto bo_set, band_.set_of(*bo));
    TRY_ASSIGN(const auto changed, change_samples(bo_set));
    TRY(add_track(bo_set, formatted("Bo {}", round_)));
    TRY(share(*bo, project_id));

    changed_urls_.clear();
    for (const auto& file : changed) changed_urls_.push_back(service.content_url(project_id, file.sha256));
    TRY_ASSIGN(const auto set_hash, collab::sha256_file(bo_set));
    changed_urls_.push_back(service.content_url(project_id, set_hash.sha256));
    replaced_.clear();
    for (const auto& sample : changing_samples()) replaced_.push_back(collab::join_rel(ada_set.parent_path(), sample));
    TRY(set_three_sets_aside());
    TRY(run_tool("sync"));
    return {};
}

Result<> GettingChanges::set_three_sets_aside() {
    TRY_ASSIGN(const auto project, collab::require_project(band_.ada->collab, band_.project_id));
    TRY_ASSIGN(const auto bo_set, band_.set_of(*band_.bo));
    const auto sets = three_sets_in(scratch_ / "sets");
    TRY(os::write_file_atomic(collab::layout::base_set(project.folder), sets.base));
    TRY(os::write_file_atomic(collab::project_set(project.folder, project.state), sets.mine));
    return os::write_file_atomic(bo_set, sets.theirs);
}

Result<> GettingChanges::take() {
    TRY_ASSIGN(const auto answer, collab::get_changes(band_.ada->collab, band_.project_id));
    if (!answer.contains("number")) return fail("the changes were not merged");
    TRY_ASSIGN(merged_, band_.set_of(*band_.ada));
    return {};
}

Result<> GettingChanges::take_least() {
    const auto fetched = scratch_ / "fetched";
    std::vector<std::string> curl{"--silent",      "--fail",     "--noproxy",      "*",
                                  "--create-dirs", "--parallel", "--parallel-max", "6"};
    for (std::size_t index = 0; index < changed_urls_.size(); ++index) {
        curl.insert(curl.end(), {changed_urls_[index], "--output", to_text(fetched / std::to_string(index))});
    }
    TRY(run_tool("curl", curl));
    std::vector<std::string> copy{"--"};
    for (const auto& file : replaced_) copy.push_back(to_text(file));
    TRY(plainly(os::create_folders(scratch_ / "kept")));
    copy.push_back(to_text(scratch_ / "kept"));
    TRY(run_tool("cp", copy));
    TRY(run_tool("sync"));

    const auto sets = three_sets_in(scratch_ / "sets");
    TRY_ASSIGN(const auto merged, engine::engine_merge(engine_, {sets.base, sets.mine, sets.theirs},
                                                       scratch_ / "sets" / "merged.als", "Bo", std::nullopt));
    if (!std::holds_alternative<engine::Merged>(merged)) return fail("the engine did not merge the three sets");
    merged_ = scratch_ / "sets" / "merged.als";

    TRY(plainly(os::remove_tree(fetched)));
    return plainly(os::remove_tree(scratch_ / "kept"));
}

Result<> GettingChanges::check() const {
    TRY(expect_in(merged_, formatted("track Ada {}\n", round_)));
    return expect_in(merged_, formatted("track Bo {}\n", round_));
}

}  // namespace tessolar::bench
