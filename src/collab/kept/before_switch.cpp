/*
 * Keeps what a switch to a version replaces, and puts it back from a record on disk.
 * `keep_before_switch` writes the record before anything is replaced, `note_switch_wrote` corrects
 * the hash of the set, and `note_switch_done` marks the switch as complete. A take-back reads that
 * record again, so it also works after a restart. Hashes decide which files are still the switch's
 * own and may be replaced; the stamp ties the record, the copies and the writer's name together.
 */
#include "collab/kept/before_switch.h"

#include <ranges>
#include <tuple>

#include "base/diagnostics.h"
#include "base/format.h"
#include "base/stamps.h"
#include "collab/kept/copies.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/hash_cache.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

// Tells a switch from other writers: "switch 20240501T093005.120Z" is the switch whose record
// bears that stamp.
constexpr std::string_view writer_prefix = "switch ";

Path record_file(const Path& folder, std::string_view stamp) {
    return layout::before_merge_file(folder, stamp, layout::switch_record_ending);
}

/// What cannot be looked at may well exist, and must not be overwritten unseen.
bool may_exist(const Path& file) {
    const auto found = os::file_info(file);
    return found || !found.error().missing();
}

/// Answers the kept file, relative to the project folder; none when there was nothing to keep.
Result<std::optional<std::string>> keep_file(const Path& folder, const Path& file, std::string_view stamp,
                                             std::string_view ending) {
    if (!may_exist(file)) return std::nullopt;
    TRY(os::write_file_atomic(file, layout::before_merge_file(folder, stamp, ending)));
    return layout::before_merge_path(stamp, ending);
}

/// Puts the kept file back where the switch wrote the version's.
Result<> put_back(const Path& kept, const Path& target, std::string_view version_sha256) {
    // Both cases count as success: without a kept file there is nothing to put back, and a target
    // with other bytes than the version's was changed after the switch. The second also lets a
    // take-back run twice, as a file that is back already no longer matches.
    if (!os::is_file(kept) || !file_holds(target, version_sha256)) return {};
    return os::write_file_atomic(kept, target);
}

Result<> put_back_files(const Path& folder, const BeforeSwitch& record) {
    const auto kept_dir = join_rel(folder, record.files_dir);
    for (const auto& file : record.files) {
        // The paths come from the record, and one that `safe_join` refuses ends the take-back with
        // an error.
        TRY_ASSIGN(const auto target, safe_join(folder, file.path));
        TRY_ASSIGN(const auto kept, safe_join(kept_dir, file.path));
        TRY(put_back(kept, target, file.sha256));
    }
    if (!record.set) return {};
    // The set is found by the state from before the switch, and compared with what the switch last
    // noted as written.
    return put_back(join_rel(folder, *record.set), project_set(folder, record.state), record.set_sha256);
}

/// Another file there is the version's, which was not there before the switch.
Result<> restore_or_remove(const Path& folder, const std::optional<std::string>& kept, const Path& target) {
    if (kept) return os::write_file_atomic(join_rel(folder, *kept), target);
    os::discard(target);
    return {};
}

/// As undoing a merge does: whatever claims that the set holds the version goes before the set does.
Result<> restore_claims(const Path& folder, const BeforeSwitch& record) {
    TRY(write_state(folder, record.state));
    TRY(restore_or_remove(folder, record.base, layout::base_set(folder)));
    TRY(restore_or_remove(folder, record.base_manifest, layout::base_manifest(folder)));
    return restore_or_remove(folder, record.carried, layout::carried_file(folder));
}

// Under its new ending the record is no longer found by the take-backs, so a later start does not
// undo the same switch again, while `files_kept_by_switch` can still read it.
void mark_taken_back(const Path& folder, std::string_view stamp) {
    std::ignore = os::rename_path(record_file(folder, stamp),
                                  layout::before_merge_file(folder, stamp, layout::switch_taken_back_ending));
}

}  // namespace

std::string switch_writer(std::string_view stamp) {
    return formatted("{}{}", writer_prefix, stamp);
}

// With an empty ending the stamp alone names the folder. The record holds the same place as
// `files_dir`, relative to the project.
Path switch_kept_files(const Path& folder, std::string_view stamp) {
    return layout::before_merge_file(folder, stamp, "");
}

Result<BeforeSwitch> keep_before_switch(const Path& folder, std::string_view stamp, const State& state,
                                        std::string_view version_id, const Path& version_set,
                                        std::span<const service::DownloadFile> files) {
    // Stands for what the switch is about to write, until `note_switch_wrote` puts another hash in
    // its place.
    TRY_ASSIGN(const auto version_hash, sha256_file(version_set));
    BeforeSwitch record{.state = state,
                        .version_id = std::string(version_id),
                        .set_sha256 = version_hash.sha256,
                        .files_dir = layout::before_merge_path(stamp, "")};
    // Lists all the files that were passed in, but copies none of them. Which ones had something
    // to keep shows later, by what lies under `files_dir`.
    for (const auto& file : files) record.files.push_back({.path = file.path, .sha256 = file.sha256});

    const auto set = project_set(folder, state);
    if (may_exist(set)) {
        TRY(keep_copy_as(folder, stamp, set, kept_for::version));
        record.set = layout::before_merge_path(stamp, layout::kept_set_ending);
        // The copy is hashed, not the set, which Live may save again after it was copied. So the
        // hash belongs to the kept bytes, and `was_saved_during_switch` can compare against it.
        TRY_ASSIGN(const auto mine, sha256_file(join_rel(folder, *record.set)));
        record.mine_sha256 = mine.sha256;
    }
    TRY_ASSIGN(record.base, keep_file(folder, layout::base_set(folder), stamp, layout::kept_base_ending));
    TRY_ASSIGN(record.base_manifest,
               keep_file(folder, layout::base_manifest(folder), stamp, layout::kept_base_manifest_ending));
    TRY_ASSIGN(record.carried, keep_file(folder, layout::carried_file(folder), stamp, layout::kept_carried_ending));
    // Written last, so that a record vouches for copies that are already there. Cut off before
    // this line, the switch has replaced nothing and needs no take-back.
    TRY(write_record(record_file(folder, stamp), record));
    return record;
}

// Changes the caller's record as well as the file. `note_switch_done` writes the whole record that
// it is given, so it has to get this one, or the old hash would come back.
Result<> note_switch_wrote(const Path& folder, std::string_view stamp, BeforeSwitch& record, std::string set_sha256) {
    record.set_sha256 = std::move(set_sha256);
    return write_record(record_file(folder, stamp), record);
}

Result<> note_switch_done(const Path& folder, std::string_view stamp, BeforeSwitch record) {
    // Makes `take_back_cut_off_switches` pass the record by. `take_back_switch_written_over` does
    // not look at it, so a finished switch can still be taken back.
    record.done = true;
    return write_record(record_file(folder, stamp), record);
}

Result<> take_back_switch(const Path& folder, std::string_view stamp) {
    TRY_ASSIGN(const auto record, read_record<BeforeSwitch>(record_file(folder, stamp)));
    // The claims go back first. Cut off after them, the set may hold more than the state claims,
    // which is harmless; the other way round the state would claim a version that the set lacks.
    // The record keeps its name until all is back.
    TRY(restore_claims(folder, record));
    TRY(put_back_files(folder, record));
    mark_taken_back(folder, stamp);
    return {};
}

Result<> take_back_switch_written_over(const Path& folder, std::string_view writer) {
    if (!writer.starts_with(writer_prefix)) return {};
    const auto stamp = writer.substr(writer_prefix.size());
    // The stamp becomes part of a file name, so it is checked first. A switch without a record, or
    // one taken back and renamed, is left alone without an error.
    if (!is_stamp(stamp) || !os::is_file(record_file(folder, stamp))) return {};
    return take_back_switch(folder, stamp);
}

void take_back_cut_off_switches(const Path& folder) {
    const auto files = os::list_folder(layout::before_merge_dir(folder));
    if (!files) return;
    for (const auto& file : *files) {
        if (!file.name.ends_with(layout::switch_record_ending)) continue;
        const auto stamp = file.name.substr(0, file.name.size() - layout::switch_record_ending.size());
        const auto record = read_record<BeforeSwitch>(file.path);
        // A record that cannot be read does not pass for a finished one: the take-back below fails
        // on it and is logged. One failure does not keep the other switches from being taken back.
        if (!is_stamp(stamp) || (record && record->done)) continue;
        if (const auto taken_back = take_back_switch(folder, stamp); !taken_back) {
            diagnose("[collab] could not take back the switch to a version that was cut off: {}", taken_back.error());
        }
    }
}

// The hash from the start is compared with the copy as it is now. `replace_set_keeping` under the
// same stamp puts the set that it swapped out at that path, so a save in between gives another
// hash. Without a kept set the answer is false.
Result<bool> was_saved_during_switch(const Path& folder, const BeforeSwitch& record) {
    if (!record.set || !record.mine_sha256) return false;
    TRY_ASSIGN(const auto kept, sha256_file(join_rel(folder, *record.set)));
    return kept.sha256 != *record.mine_sha256;
}

std::optional<std::vector<std::string>> files_kept_by_switch(const Path& folder, std::string_view stamp) {
    auto record = read_record<BeforeSwitch>(record_file(folder, stamp));
    if (!record)
        record = read_record<BeforeSwitch>(layout::before_merge_file(folder, stamp, layout::switch_taken_back_ending));
    if (!record) return std::nullopt;

    std::vector<std::string> kept;
    const auto kept_dir = join_rel(folder, record->files_dir);
    for (const auto& file : record->files) {
        // The record also lists files that the project did not have before, and those have no
        // copy. So a switch that kept no files gives an empty list, not none.
        if (const auto path = safe_join(kept_dir, file.path); path && os::is_file(*path)) kept.push_back(file.path);
    }
    return kept;
}

}  // namespace tessolar::collab
