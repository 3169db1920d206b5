#include "collab/open/open.h"

#include <tuple>

#include "collab/kept/copies.h"
#include "collab/open/readiness.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/transfer/sync.h"
#include "collab/versions/fetch.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/record_file.h"
#include "os/temporary.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

json::Value open_answer(bool opened, const Readiness& readiness) {
    return json::Object{{"blockers", readiness.blockers}, {"opened", opened}, {"warnings", readiness.warnings}};
}

State state_of_new_copy(std::string_view project_id, const service::ProjectStatus& status, const service::Head& head,
                        const std::string& set_name) {
    State state{.project_id = std::string(project_id),
                .project_name = status.name,
                .role = status.role,
                .set_name = set_path_in(set_name, status.name),
                .base_version_id = head.id,
                .base_number = head.number};
    state.read_only = is_read_only(state);
    if (state.set_name != set_name) state.main_set_name = set_name;
    return state;
}

bool lists_folder(Collab& collab, std::string_view project_id, const Path& folder) {
    const auto entry = listed_entry(collab, project_id);
    return entry && same_path(entry->folder, folder);
}

/// The new copy takes along what the user made in the one that it replaces: its kept copies, its sets as kept copies
/// too, and its drafts. The old folder is left as it is.
Result<> carry_from_earlier_copy(Collab& collab, const Path& earlier, const Path& folder) {
    TRY(carry_kept_copies(earlier, folder));
    const auto is_set = [](const os::FolderEntry& file) {
        return file.kind == os::FileKind::file && to_text(file.path.extension()) == ".als";
    };
    for (const auto& file : os::list_folder(earlier).value_or(std::vector<os::FolderEntry>{})) {
        if (is_set(file)) TRY(keep_copy(collab, folder, file.path, kept_for::save));
    }
    for (const auto& file : os::list_folder(layout::drafts_dir(earlier)).value_or(std::vector<os::FolderEntry>{})) {
        if (file.kind == os::FileKind::file) {
            TRY(os::write_file_atomic(file.path, layout::drafts_dir(folder) / to_path(file.name)));
        }
    }
    return {};
}

/// A damaged state is moved aside, so that the old folder no longer passes for a copy of the project. That is tidying
/// up: the folder is no longer listed.
void set_aside_damaged_state(const Path& folder) {
    const auto state_file = layout::state_file(folder);
    if (const auto found = find_record<State>(state_file); found && found->is_damaged()) {
        std::ignore = os::move_aside_damaged(state_file);
    }
}

/// Keeps the version's set, just written to `set`, inside the folder.
Result<> keep_version_set_inside(Collab& collab, std::string_view project_id, const Path& folder, const Path& set,
                                 const service::Download& version) {
    TRY_ASSIGN(const auto inside, keep_set_inside(collab, project_id, folder, set, version.set.sha256));
    if (inside.saved_over) return fail("Live saved the set while Tessolar was opening it. Open it again.");
    return {};
}

/// Answers the new project folder, which takes along what the user made in the `earlier` copy. A failure leaves none.
Result<Path> download_project(Collab& collab, const State& state, const service::Download& version,
                              const Path& manifest, const std::optional<Path>& earlier) {
    const auto root = state.read_only ? read_only_root(collab.places) : projects_root(collab.places);
    TRY_ASSIGN(auto half_made, new_project_folder(collab.places, root, state.project_name));
    auto folder = half_made.path();

    TRY(sync_files_with_cache(collab, state.project_id, folder, version.files, std::nullopt));
    TRY(download_set(collab, version, layout::base_set(folder)));
    TRY(os::write_file_atomic(layout::base_set(folder), project_set(folder, state)));
    TRY(keep_version_set_inside(collab, state.project_id, folder, project_set(folder, state), version));
    TRY(os::write_file_atomic(manifest, layout::base_manifest(folder)));
    TRY(write_state(folder, state));
    if (earlier) TRY(carry_from_earlier_copy(collab, *earlier, folder));
    const auto listed =
        add_project_entry(collab, {.project_id = state.project_id, .folder = folder, .read_only = state.read_only});
    // A list that was written but not flushed may name the folder all the same, which then has to stay.
    if (listed || lists_folder(collab, state.project_id, folder)) half_made.keep();
    TRY(listed);
    if (earlier) set_aside_damaged_state(*earlier);
    return folder;
}

/// The copies of versions share the read-only root with listeners' copies of projects, whose names may look alike.
/// A version's copy goes beside such a project rather than over it, and finds the same folder each time.
Path version_copy_folder(const Path& root, std::string_view name) {
    auto folder = root / to_path(name);
    for (int number = 2; os::exists(layout::hidden_dir(folder)); ++number) {
        folder = root / to_path(formatted("{} ({})", name, number));
    }
    return folder;
}

/// Makes the folder hold exactly this version, fetching only what differs, and answers the path of its set.
Result<Path> download_version_copy(Collab& collab, std::string_view project_id, std::string_view project_name,
                                   const Path& folder, const service::Download& version) {
    TRY(os::ensure_folder(folder));
    auto cache = read_hash_cache(folder, layout::version_hash_cache_file(folder));
    TRY(sync_version_files(collab, project_id, folder, cache, version.files, Replace{}));
    hide_file(cache.file);

    auto set = join_rel(folder, set_path_in(version.set.name, project_name));
    if (!cached_file_hash(cache, set, version.set.sha256, version.set.size)) {
        TRY(download_set(collab, version, set));
        TRY(keep_version_set_inside(collab, project_id, folder, set, version));
    }
    return set;
}

/// The folder of the listed copy that a new one is to replace, if there is one. A copy whose state cannot be read
/// just now stays the listed one: a new copy in its place would leave its queued drafts behind, where nothing looks
/// for them.
Result<std::optional<Path>> earlier_copy(Collab& collab, std::string_view project_id) {
    const auto entry = listed_entry(collab, project_id);
    if (!entry || !os::is_folder(entry->folder)) return std::nullopt;
    TRY_ASSIGN(const auto found, find_record<State>(layout::state_file(entry->folder)));
    if (found.record && found.record->project_id != project_id) return std::nullopt;
    return entry->folder;
}

}  // namespace

Result<json::Value> open_project(Collab& collab, std::string_view project_id, bool confirm) {
    // Two opens at once would each make a copy, of which only one is listed: saves in the other go nowhere.
    const auto lock = project_lock(collab, project_id);
    if (const auto project = load_project(collab, project_id)) {
        if (const auto set = project_set(project->folder, project->state); os::is_file(set)) {
            TRY(open_set_in_live(collab, project_id, set));
            return open_answer(true, {});
        }
    }

    TRY_ASSIGN(const auto earlier, earlier_copy(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    TRY_ASSIGN(const auto status, get_status(client, project_id));
    TRY_ASSIGN(const auto head, require_head(status));
    TRY_ASSIGN(const auto version, get_version_download(client, project_id, head.id));
    // The manifest goes to a file as it arrives: a large project's would take megabytes in memory.
    const auto manifest = os::Temporary::new_file_in(collab_tmp_dir(collab.places), "manifest", ".json");
    if (!manifest) return fail(manifest.error().text);
    TRY(download_manifest(client, project_id, head.id, manifest->path()));

    const auto readiness = check_readiness(collab, version.live, manifest->path());
    if (!readiness.blockers.empty() || (!readiness.warnings.empty() && !confirm)) return open_answer(false, readiness);

    const auto state = state_of_new_copy(project_id, status, head, version.set.name);
    TRY_ASSIGN(const auto folder, download_project(collab, state, version, manifest->path(), earlier));
    TRY(open_written_set(collab, project_id, project_set(folder, state)));

    auto answer = open_answer(true, readiness);
    answer.set("folder", to_text(folder));
    return answer;
}

Result<json::Value> open_version(Collab& collab, std::string_view project_id, std::string_view version_id) {
    TRY_ASSIGN(auto client, api_client(collab));
    TRY_ASSIGN(const auto detail, get_version(client, project_id, version_id));
    if (!detail.number) return fail("Only versions in main can be opened.");
    TRY_ASSIGN(const auto status, get_status(client, project_id));
    TRY_ASSIGN(const auto version, get_version_download(client, project_id, version_id));

    const auto folder_name = name_with_ending(status.name, formatted(" (v{})", *detail.number));
    const auto folder = version_copy_folder(read_only_root(collab.places), folder_name);
    TRY_ASSIGN(const auto set, download_version_copy(collab, project_id, status.name, folder, version));
    TRY(open_written_set(collab, project_id, set));
    return json::Object{{"opened", true}};
}

Result<json::Value> open_my_set(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(const auto project, require_project(collab, project_id));
    TRY(open_set_in_live(collab, project_id, project_set(project.folder, project.state)));
    return json::Object();
}

}  // namespace tessolar::collab
