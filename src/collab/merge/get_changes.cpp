#include "collab/merge/get_changes.h"

#include "base/random.h"
#include "collab/drafts/upload.h"
#include "collab/kept/copies.h"
#include "collab/merge/apply.h"
#include "collab/merge/placement.h"
#include "collab/project/folders.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/share/carried_list.h"
#include "collab/transfer/hash_cache.h"
#include "collab/transfer/sync.h"
#include "collab/versions/fetch.h"
#include "engine/commands.h"
#include "link/live_link.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/temporary.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

/// This computer's side of a merge.
struct OwnSet {
    /// The version that stands for it on the service.
    std::string id;
    Path file;
    /// None when the engine has to be asked.
    std::optional<std::string> fp;
};

OwnSet own_set(const Project& project) {
    const auto& [folder, state] = project;
    const auto id = state.last_draft_id.value_or(state.base_version_id);
    if (state.last_draft_packed) {
        const auto packed = join_rel(folder, *state.last_draft_packed);
        if (os::is_file(packed)) return {id, packed, state.last_draft_fp};
    }
    return {id, project_set(folder, state), std::nullopt};
}

/// Brings the head's files into the project folder, keeping a copy of those that they replace, and its set to `set`.
/// A file that the head has as the version `base_id` had it keeps this computer's changes. Answers the set of that
/// version. Of the two versions' lists only the files that the folder lacks are kept.
Result<std::optional<service::DownloadSet>> download_head(Collab& collab, service::ApiClient& client,
                                                          const Project& project, const service::Head& head,
                                                          const std::optional<std::string>& base_id, const Path& set) {
    const auto& [folder, state] = project;
    auto cache = read_hash_cache(folder, layout::hash_cache_file(folder));
    MissingFiles missing(folder, cache);
    TRY_ASSIGN(const auto version, get_version_download(client, state.project_id, head.id,
                                                        [&](const auto& file) { return missing.look_at(file); }));

    std::optional<service::DownloadSet> base_set;
    std::vector<service::DownloadFile> base;
    if (base_id) {
        TRY_ASSIGN(const auto outline,
                   get_version_download(client, state.project_id, *base_id, [&](const auto& file) -> Result<> {
                       if (missing.lacks(file.path)) base.push_back(file);
                       return {};
                   }));
        base_set = outline.set;
    }

    const auto keep_folder = layout::before_merge_file(folder, next_stamp(collab, folder), layout::kept_files_ending);
    TRY(sync_version_files(collab, state.project_id, cache, missing, KeepCopy{keep_folder, base}));
    TRY(download_set(collab, version.set, set));
    return base_set;
}

/// Gathers the three sets in a new merge folder and writes the plan. A failure leaves no such folder.
Result<PendingMerge> prepare_merge_dir(Collab& collab, service::ApiClient& client, const Project& project,
                                       const service::Head& head) {
    const auto& project_id = project.state.project_id;
    auto mine = own_set(project);
    TRY_ASSIGN(const auto base_id, get_merge_base(client, project_id, mine.id, head.id));

    PendingMerge merge{.folder = project.folder, .id = random_id()};
    const auto dir = merge.dir();
    if (const auto made = os::create_folders(dir.path); !made) return fail(made.error().text);
    auto half_made = os::Temporary::folder(dir.path);

    TRY_ASSIGN(const auto base_set, download_head(collab, client, project, head, base_id, dir.head_set()));
    TRY(download_manifest(client, project_id, head.id, dir.head_manifest()));
    TRY(download_set(collab, *base_set, dir.base_set()));
    TRY(os::write_file_atomic(mine.file, dir.my_set()));
    if (!mine.fp) {
        TRY_ASSIGN(const auto fingerprint, engine_fingerprint(collab.engine, dir.my_set()));
        mine.fp = fingerprint.set_fp;
    }

    merge.plan = {.kind = std::string(get_changes_plan),
                  .base_id = base_id,
                  .head_id = head.id,
                  .head_number = head.number,
                  .their_name = head.author.name,
                  .state_base = project.state.base_version_id,
                  .mine_id = mine.id,
                  .mine_fp = mine.fp};
    TRY(write_record(dir.plan(), merge.plan));
    half_made.keep();
    return merge;
}

Result<json::Value> merge_with(Collab& collab, service::ApiClient& client, const Project& project,
                               const service::Head& head) {
    TRY_ASSIGN(const auto merge, prepare_merge_dir(collab, client, project, head));
    TRY_ASSIGN(const auto base, engine_fingerprint(collab.engine, merge.dir().base_set()));
    if (merge.plan.mine_fp != base.set_fp) return merge_step(collab, client, merge, std::nullopt);

    const auto line = formatted("Your copy had no changes of its own, so it now matches version {}.", head.number);
    return apply_merge(collab, client, merge, merge.dir().head_set(), {line});
}

/// A listener has nothing to combine, and takes the head's set as it is.
Result<json::Value> refresh_to(Collab& collab, service::ApiClient& client, const Project& project,
                               const service::Head& head) {
    const auto& folder = project.folder;
    TRY(download_head(collab, client, project, head, std::nullopt, layout::base_set(folder)));
    remove_carried_list(folder);

    TRY_ASSIGN(auto state, place_set(collab, project, layout::base_set(folder), head.number, next_stamp(collab, folder),
                                     kept_for::refresh));
    const auto set = project_set(folder, state);
    TRY_ASSIGN(const auto placed, sha256_file(layout::base_set(folder)));
    TRY_ASSIGN(const auto inside, keep_set_inside(collab, state.project_id, folder, set, placed.sha256));
    if (inside.saved_over) return fail(saved_while_getting_changes);
    link::expect_own_write(collab.link, set);
    // A save of Live's that came before the link heard of that write would pass for it, and the set would not be the
    // head's.
    if (!file_holds(set, inside.written_sha256)) return fail(saved_while_getting_changes);
    state.base_version_id = head.id;
    state.base_number = head.number;
    TRY(write_state(folder, state));

    TRY(open_set_in_live(collab, state.project_id, set));
    return changes_taken({}, head.number, state.set_name);
}

}  // namespace

Result<json::Value> get_changes(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(auto project, require_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    const auto lock = project_lock(collab, project_id);

    const bool listens = is_read_only(project.state);
    if (!listens) TRY(flush_drafts(collab, client, project.folder));
    TRY_ASSIGN(project.state, read_state(project.folder));

    TRY_ASSIGN(const auto status, get_status(client, project_id));
    const auto& head = status.head;
    if (!head || head->id == project.state.base_version_id) return json::Object{{"upToDate", true}};
    return listens ? refresh_to(collab, client, project, *head) : merge_with(collab, client, project, *head);
}

}  // namespace tessolar::collab
