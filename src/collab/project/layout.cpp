/*
 * Gives the files of a project their places, by putting paths together without touching the disk.
 * Most hang off hidden_dir; the exceptions are the hash cache of a version's copy and what Live
 * and the system look for in the folder itself. Drafts and the sets from before a merge also have
 * a form relative to the project folder, which join_rel makes a full path. The files of a single
 * merge hang off a MergeDir.
 */
#include "collab/project/layout.h"

#include "base/format.h"
#include "collab/project/names.h"

namespace tessolar::collab::layout {
namespace {

// Shared by compare_set and is_compare_file_name, so that the files the one names are recognised
// by the other.
constexpr std::string_view compare_set_prefix = "compare-";

}  // namespace

// Its presence marks a folder as a project: version_copy_folder steps aside for a folder that has
// it.
Path hidden_dir(const Path& folder) {
    return folder / hidden_dir_name;
}

Path state_file(const Path& folder) {
    return hidden_dir(folder) / "state.json";
}

// Belongs with base_manifest: both have to describe the version that the state names as its base,
// so whoever replaces one replaces the other.
Path base_set(const Path& folder) {
    return hidden_dir(folder) / "base.als";
}

Path base_manifest(const Path& folder) {
    return hidden_dir(folder) / "base-manifest.json";
}

Path queue_file(const Path& folder) {
    return hidden_dir(folder) / "queue.json";
}

Path last_pack_file(const Path& folder) {
    return hidden_dir(folder) / "last-pack.json";
}

Path live_ids_file(const Path& folder) {
    return hidden_dir(folder) / "live-ids.json";
}

Path hash_cache_file(const Path& folder) {
    return hidden_dir(folder) / "hashes.json";
}

Path carried_file(const Path& folder) {
    return hidden_dir(folder) / "carried.json";
}

Path kept_file(const Path& folder) {
    return hidden_dir(folder) / "kept.json";
}

Path live_work_file(const Path& folder) {
    return hidden_dir(folder) / "live-work.json";
}

Path sounds_file(const Path& folder) {
    return hidden_dir(folder) / "sounds.json";
}

Path sounds_dir(const Path& folder) {
    return hidden_dir(folder) / "sounds";
}

// Lies outside hidden_dir, since a version's copy is no project. Inside it, version_copy_folder
// would take "Song (v3)" for a project the next time and go on to "Song (v3) (2)".
Path version_hash_cache_file(const Path& folder) {
    return folder / ".hashes.json";
}

Path drafts_dir(const Path& folder) {
    return hidden_dir(folder) / "drafts";
}

// Relative paths: the stamp "s1" gives drafts/s1.als, drafts/s1.manifest.json and
// drafts/s1.diff.json under the hidden folder's name. The folder has to match drafts_dir.
DraftFiles draft_files(std::string_view stamp) {
    const auto stem = formatted("{}/drafts/{}", hidden_dir_name, stamp);
    return {.packed = stem + ".als", .manifest = stem + ".manifest.json", .diff = stem + ".diff.json"};
}

Path before_merge_dir(const Path& folder) {
    return hidden_dir(folder) / "before-merge";
}

Path before_merge_file(const Path& folder, std::string_view stamp, std::string_view ending) {
    return join_rel(folder, before_merge_path(stamp, ending));
}

// The ending brings its own dot: "s1" and ".als" give before-merge/s1.als under the hidden
// folder's name. The folder has to match before_merge_dir, which make_project_dirs creates.
std::string before_merge_path(std::string_view stamp, std::string_view ending) {
    return formatted("{}/before-merge/{}{}", hidden_dir_name, stamp, ending);
}

// Holds the folders of single merges next to loose files such as incoming.als, so a merge's name
// must not equal one of theirs.
Path merges_dir(const Path& folder) {
    return hidden_dir(folder) / "merge";
}

Path incoming_set(const Path& folder) {
    return merges_dir(folder) / "incoming.als";
}

Path carried_set(const Path& folder) {
    return merges_dir(folder) / "carried.als";
}

Path compare_set(const Path& folder, std::string_view version_id) {
    return merges_dir(folder) / to_path(formatted("{}{}.als", compare_set_prefix, version_id));
}

// Expects a bare file name: "compare-v7.als" matches, but with a folder in front it does not.
bool is_compare_file_name(std::string_view file_name) {
    return file_name.starts_with(compare_set_prefix);
}

Path MergeDir::plan() const {
    return path / "plan.json";
}

Path MergeDir::choices() const {
    return path / "choices.json";
}

// Not the project's own base, which the free function base_set names; this one lies in the folder
// of one merge.
Path MergeDir::base_set() const {
    return path / "base.als";
}

Path MergeDir::my_set() const {
    return path / "mine.als";
}

Path MergeDir::head_set() const {
    return path / "head.als";
}

Path MergeDir::head_manifest() const {
    return path / "head-manifest.json";
}

Path MergeDir::merged_set() const {
    return path / "merged.als";
}

Path MergeDir::draft_set() const {
    return path / "draft.als";
}

Path MergeDir::accepted_set() const {
    return path / "accepted.als";
}

Path MergeDir::combined_files() const {
    return path / "files.json";
}

Path MergeDir::preview_plan() const {
    return path / "preview-plan.json";
}

Path MergeDir::preview_untouched() const {
    return path / "preview-untouched";
}

MergeDir merge_dir_path(const Path& folder, std::string_view name) {
    return {merges_dir(folder) / to_path(name)};
}

// Live knows a project by a folder of exactly this name, and the folder settings spell it out
// again for the icon.
Path project_info_dir(const Path& folder) {
    return folder / "Ableton Project Info";
}

Path project_icon(const Path& folder) {
    return project_info_dir(folder) / "AProject.ico";
}

// Windows looks for this file directly in the folder that it describes, so it cannot move into the
// hidden one.
Path folder_settings_file(const Path& folder) {
    return folder / "Desktop.ini";
}

}  // namespace tessolar::collab::layout
