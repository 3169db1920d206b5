#pragma once

#include <string>
#include <string_view>

#include "base/path.h"

/// The one place that spells the names inside a project folder. Nothing here touches the disk.
///
///     Song.als, Samples/, ...           what the user sees
///     .tessolar/state.json, base.als    what this copy is based on
///     .tessolar/drafts/                 every save, packed
///     .tessolar/before-merge/           sets and files kept before they were replaced
///     .tessolar/merge/                  merges and review previews under way
///     .tessolar/sounds/                 audio of shared sounds
namespace tessolar::collab::layout {

inline constexpr std::string_view hidden_dir_name = ".tessolar";

// `folder` is always the project folder.

Path hidden_dir(const Path& folder);
Path state_file(const Path& folder);
Path base_set(const Path& folder);
Path base_manifest(const Path& folder);
Path queue_file(const Path& folder);
Path last_pack_file(const Path& folder);
Path live_ids_file(const Path& folder);
Path hash_cache_file(const Path& folder);
Path carried_file(const Path& folder);
Path kept_file(const Path& folder);
Path live_work_file(const Path& folder);
Path sounds_file(const Path& folder);
Path sounds_dir(const Path& folder);

/// The hash cache of a read-only copy of a version, which has no hidden folder.
Path version_hash_cache_file(const Path& folder);

/// The files of one draft, relative to the project folder as records store them.
struct DraftFiles {
    std::string packed;
    std::string manifest;
    std::string diff;
};
Path drafts_dir(const Path& folder);
DraftFiles draft_files(std::string_view stamp);

// The files of one kept copy are named by its stamp and one of these endings.
inline constexpr std::string_view kept_set_ending = ".als";
inline constexpr std::string_view kept_note_ending = ".note";
inline constexpr std::string_view kept_base_ending = ".base.als";
inline constexpr std::string_view kept_base_manifest_ending = ".base-manifest.json";
inline constexpr std::string_view merge_record_ending = ".json";
/// Appended to the whole name of a merge record once the merge is undone.
inline constexpr std::string_view undone_ending = ".undone.json";
/// The folder that takes the files which a newer version replaces.
inline constexpr std::string_view kept_files_ending = "-files";
/// The record of a switch to a version for live work, and the same once the switch has been taken back. Neither
/// ends as a merge record does, so that undoing a merge never takes one for it.
inline constexpr std::string_view switch_record_ending = ".switch";
inline constexpr std::string_view switch_taken_back_ending = ".switch-taken-back";
inline constexpr std::string_view kept_carried_ending = ".carried";

Path before_merge_dir(const Path& folder);
Path before_merge_file(const Path& folder, std::string_view stamp, std::string_view ending);
/// The same file relative to the project folder, as records store it.
std::string before_merge_path(std::string_view stamp, std::string_view ending);

/// Holds the merge folders and the working files of the plug-in data check.
Path merges_dir(const Path& folder);
/// A version's set on its way to becoming the project's, for live work.
Path incoming_set(const Path& folder);
Path carried_set(const Path& folder);
Path compare_set(const Path& folder, std::string_view version_id);
/// A compared set, or what a fetch of one that was cut off left behind.
bool is_compare_file_name(std::string_view file_name);

/// The folder of one merge or review preview, and the files in it.
struct MergeDir {
    Path path;

    [[nodiscard]] Path plan() const;
    [[nodiscard]] Path choices() const;
    [[nodiscard]] Path base_set() const;
    [[nodiscard]] Path my_set() const;
    [[nodiscard]] Path head_set() const;
    [[nodiscard]] Path head_manifest() const;
    [[nodiscard]] Path merged_set() const;
    [[nodiscard]] Path draft_set() const;
    [[nodiscard]] Path accepted_set() const;
    /// The files of a review and of main together.
    [[nodiscard]] Path combined_files() const;
    /// A copy of the plan that the review's preview was built from.
    [[nodiscard]] Path preview_plan() const;
    /// An empty file that bears the preview's time from when it last held nothing that the listener saved. It stands
    /// in for the plan's copy while the preview is not this plan's.
    [[nodiscard]] Path preview_untouched() const;
};
/// `name` is a merge's or a review's identifier, and has passed `check_id`.
MergeDir merge_dir_path(const Path& folder, std::string_view name);

// What makes Live and the Windows shell treat a folder as a Live project.
Path project_info_dir(const Path& folder);
Path project_icon(const Path& folder);
Path folder_settings_file(const Path& folder);

}  // namespace tessolar::collab::layout
