/*
 * Turns a chosen Live set into a shared project. create_project runs the helpers in a fixed order:
 * pack_into copies the set into a fresh folder, create_project_on_server uploads that copy as the
 * first version, and record_project writes the base, the state and the list entry. Each hands the
 * next what it needs: first the copy's path and manifest, then a State with the server's ids.
 * Until the very end the new folder belongs to a temporary, so an early return removes it.
 */
#include "collab/open/create.h"

#include "base/text.h"
#include "base/unicode.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/share/changes.h"
#include "collab/transfer/hash_cache.h"
#include "collab/transfer/upload.h"
#include "collab/versions/body.h"
#include "engine/commands.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

// Counted in characters by count_characters, not in bytes. The message in create_project spells
// the number out, so the two have to change together.
constexpr std::size_t project_name_max = 120;

// Looks at the path alone and not into the file: "Song.ALS" passes, while a relative path or a
// folder with that ending does not.
bool is_live_set(const Path& path) {
    return equal_ignoring_ascii_case(to_text(path.extension()), ".als") && path.is_absolute() && os::is_file(path);
}

/// The manifest names the copy as the versions will.
Result<PackedSet> pack_into(Collab& collab, const Path& set, const Path& folder, const std::string& set_name) {
    auto copy = join_rel(folder, set_name);
    TRY_ASSIGN(auto packing, pack_into_project(collab, set, folder, copy, std::nullopt, SetAuthor::this_user));
    // From here on this name, relative to the folder, goes into the version's body and
    // State::set_name, while PackedSet::path keeps the full path.
    packing.pack.manifest.set.path = set_name;
    return PackedSet{std::move(copy), std::move(packing.pack.manifest)};
}

/// Every file goes up to a new project, hashed on its way: the hash cache learns them all, and the first getting of
/// changes need not read the whole project again.
service::ApiResult<service::Created> post_first_version(Collab& collab, service::ApiClient& client,
                                                        std::string_view project_id, const Path& folder,
                                                        const PackedSet& set) {
    auto cache = read_hash_cache(folder, layout::hash_cache_file(folder));
    TRY(upload_set_and_files(collab, client, project_id, folder, set.path, set.manifest,
                             [&](const UploadFile& file, const os::FileMark& mark) {
                                 remember_file_hash(cache, file.path, mark, file.sha256);
                             }));
    // Reached only when everything went up. A failed upload returns earlier and leaves the cache
    // file unwritten.
    save_hash_cache(cache);
    auto body = version_body(VersionKind::main, set.manifest, set.manifest.set.path);
    body.note = "First version";
    body.parent_id = json::Value(nullptr);
    return post_version(collab, client, project_id, body);
}

/// Answers the state of the owner's copy. A project that did not get its first version is deleted again.
Result<State> create_project_on_server(Collab& collab, service::ApiClient& client, std::string_view name,
                                       const Path& folder, const PackedSet& set) {
    TRY_ASSIGN(const auto project, api_post_project(client, name));
    const auto version = post_first_version(collab, client, project.id, folder, set);
    if (!version) {
        // The outcome of the deletion is dropped, so that the user is told why the upload failed.
        std::ignore = api_delete_project(client, project.id);
        return fail(version.error().message);
    }
    // A version's number is optional. An answer without one counts as 1, which is right for the
    // first version of a new project.
    return State{.project_id = project.id,
                 .project_name = std::string(name),
                 .role = "owner",
                 .set_name = set.manifest.set.path,
                 .base_version_id = version->id,
                 .base_number = version->number.value_or(1)};
}

// The set just shared becomes the base as well. The list entry comes last, so a failed write of
// the base or the state never leaves the folder listed.
Result<> record_project(Collab& collab, const Path& folder, const PackedSet& set, const State& state) {
    TRY(os::write_file_atomic(set.path, layout::base_set(folder)));
    TRY(write_record(layout::base_manifest(folder), set.manifest));
    TRY(write_state(folder, state));
    return add_project_entry(collab, {.project_id = state.project_id, .folder = folder});
}

}  // namespace

Result<json::Value> create_project(Collab& collab, const Path& set, std::string_view name, bool confirm) {
    if (!is_live_set(set)) return fail("Choose an Ableton Live set (.als) on this computer.");
    // Trimmed before the checks, so a name of spaces counts as empty, and the folder, the server
    // and the state all get the trimmed name.
    name = trim(name);
    if (name.empty() || count_characters(name) > project_name_max) {
        return fail("Give the project a name of up to 120 characters.");
    }
    TRY_ASSIGN(auto client, api_client(collab));

    TRY_ASSIGN(auto half_made, new_project_folder(collab.places, projects_root(collab.places), name));
    const auto folder = half_made.path();
    TRY_ASSIGN(const auto packed, pack_into(collab, set, folder, folder_name_for(name) + ".als"));
    const auto& missing = packed.manifest.missing;
    // Returning here lets go of half_made and so removes the folder with the packed copy. Nothing
    // has reached the server yet, and a second call with `confirm` packs afresh.
    if (!missing.empty() && !confirm) return json::Object{{"missing", missing}, {"projectId", nullptr}};

    TRY_ASSIGN(const auto state, create_project_on_server(collab, client, name, folder, packed));
    TRY(record_project(collab, folder, packed, state));
    TRY(open_written_set(collab, state.project_id, packed.path));
    // Has to stay behind the last step that can fail, because the folder is no longer removed
    // after this.
    half_made.keep();

    const auto message =
        formatted("Your project now lives in Music › Tessolar › Projects › {}. Work in this copy.", folder.filename());
    return json::Object{
        {"folder", to_text(folder)}, {"message", message}, {"missing", missing}, {"projectId", state.project_id}};
}

}  // namespace tessolar::collab
