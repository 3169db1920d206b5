/*
 * Stores copies of a project's set in one folder, each as a set file and a small note that share a
 * stamp. The set is what makes a copy: listing goes by the set files, and a note is written after
 * its set and may be missing. The stamp serves as id, as time and as sort key, so ids that come
 * from file names or callers are checked with `is_stamp` before they are taken apart or used to
 * open or remove a copy.
 */
#include "collab/kept/copies.h"

#include <ranges>

#include "base/stamps.h"
#include "collab/kept/before_switch.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/replace.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

Path kept_set(const Path& folder, std::string_view id) {
    return layout::before_merge_file(folder, id, layout::kept_set_ending);
}

Path kept_note(const Path& folder, std::string_view id) {
    return layout::before_merge_file(folder, id, layout::kept_note_ending);
}

/// 2024-05-01T09:30:05.120Z of 20240501T093005.120Z.
std::string time_text_of(std::string_view id) {
    // Cuts at fixed places, so the id must be a whole stamp. The "T" at 8 is skipped, and from 15
    // on ".120Z" is taken over as it is.
    return formatted("{}-{}-{}T{}:{}:{}{}", id.substr(0, 4), id.substr(4, 2), id.substr(6, 2), id.substr(9, 2),
                     id.substr(11, 2), id.substr(13, 2), id.substr(15));
}

/// 2024-05-01 09.30 of the same.
std::string kept_copy_label(std::string_view id) {
    // The label goes into a file name, where Windows allows no colon.
    return formatted("{}-{}-{} {}.{}", id.substr(0, 4), id.substr(4, 2), id.substr(6, 2), id.substr(9, 2),
                     id.substr(11, 2));
}

// The first free name wins: for the stem "Song" it tries "Song (copy from 2024-05-01 09.30)", then
// "Song (copy from 2024-05-01 09.30 2)" and so on. Seconds are not in the label, so two copies
// from the same minute also need the counter.
Path free_path_for_copy(const Path& folder, std::string_view id, std::string_view set_name) {
    const auto stem = set_stem(set_name);
    for (int n = 1;; ++n) {
        const auto counter = n == 1 ? std::string() : formatted(" {}", n);
        const auto ending = formatted(" (copy from {}{})", kept_copy_label(id), counter);
        auto path = join_rel(folder, name_with_ending(stem.empty() ? "Set" : stem, ending) + ".als");
        if (!os::exists(path)) return path;
    }
}

}  // namespace

Result<std::optional<std::string>> keep_copy(Collab& collab, const Path& folder, const Path& set,
                                             std::string_view why) {
    // A set that merely cannot be looked at must not pass for one that is gone: the caller is about to overwrite it.
    const auto info = os::file_info(set);
    // A folder in the set's place counts as no set too. Any error other than a missing file goes
    // on to the copy, so that its failure reaches the caller.
    if (info ? info->kind != os::FileKind::file : info.error().missing()) return std::nullopt;

    auto id = next_stamp(collab, folder);
    TRY(keep_copy_as(folder, id, set, why));
    return id;
}

Result<> keep_copy_as(const Path& folder, std::string_view id, const Path& set, std::string_view why) {
    TRY(os::write_file_atomic(set, kept_set(folder, id)));
    write_kept_note(folder, id, why, to_text(set.filename()));
    return {};
}

// The swap itself keeps the old set. With a copy made first and the set written afterwards, a save
// by Live between the two steps would be in neither file.
Result<bool> replace_set_keeping(const Path& folder, std::string_view id, const Path& set, const Path& replacement,
                                 std::string_view why) {
    TRY(os::ensure_folder(layout::before_merge_dir(folder)));
    const auto replaced = os::replace_keeping(replacement, set, kept_set(folder, id));
    if (!replaced) return fail("Could not write {}: {}", set, replaced.error().text);
    // With no set there before, nothing was kept, and a note would have no copy to describe.
    if (*replaced) write_kept_note(folder, id, why, to_text(set.filename()));
    return *replaced;
}

Path kept_set_file(const Path& folder, std::string_view id) {
    return kept_set(folder, id);
}

void write_kept_note(const Path& folder, std::string_view id, std::string_view why, std::string_view set_name) {
    const Note note{.why = std::string(why), .set_name = std::string(set_name)};
    std::ignore = write_record(kept_note(folder, id), note);
}

void remove_kept_copy(const Path& folder, std::string_view id) {
    // Both paths are built from the id, so anything but a stamp could name some other file to
    // discard.
    if (!is_stamp(id)) return;
    os::discard(kept_set(folder, id));
    os::discard(kept_note(folder, id));
}

// Carries the sets and their notes, but not the base files or records that may lie under the same
// stamps. A copy in `to` with the same stamp is replaced. The first set that fails ends it, and
// those carried before stay.
Result<> carry_kept_copies(const Path& from, const Path& to) {
    for (const auto& copy : list_kept_copies(from, "")) {
        TRY(os::write_file_atomic(kept_set(from, copy.id), kept_set(to, copy.id)));
        write_kept_note(to, copy.id, copy.why, copy.set_name);
    }
    return {};
}

std::vector<KeptEntry> list_kept_copies(const Path& folder, std::string_view default_set_name) {
    const auto files = os::list_folder(layout::before_merge_dir(folder));
    if (!files) return {};

    const Note no_note{.set_name = std::string(default_set_name)};
    std::vector<KeptEntry> copies;
    // Stamps sort as text in the order of time, so walking the names backwards gives the newest
    // first. This relies on `list_folder` answering them in ascending order.
    for (const auto& file : *files | std::views::reverse) {
        if (file.kind != os::FileKind::file || !file.name.ends_with(layout::kept_set_ending)) continue;
        const auto id = file.name.substr(0, file.name.size() - layout::kept_set_ending.size());
        if (!is_stamp(id)) continue;
        const auto info = os::link_info(file.path);
        // A copy that cannot be looked at is left out, and the rest are still listed.
        if (!info) continue;

        // Only shown: a copy without its note is listed under the project's set name, with no reason.
        const auto note = read_hint<Note>(kept_note(folder, id)).value_or(no_note);
        // `files` has a value just for copies whose stamp also has the record of a switch; a copy
        // kept by a merge has none.
        copies.push_back({.id = id,
                          .when = time_text_of(id),
                          .why = note.why,
                          .set_name = note.set_name,
                          .bytes = info->size,
                          .files = files_kept_by_switch(folder, id)});
    }
    return copies;
}

Result<Path> open_kept_copy(const Path& folder, std::string_view id, std::string_view set_name) {
    // Checked before the id becomes part of a path. The kept set is copied, not moved, so the same
    // copy can be opened again.
    if (!is_stamp(id)) return fail("That copy is not valid.");
    if (!os::is_file(kept_set(folder, id))) return fail("That copy is no longer on this computer.");

    auto target = free_path_for_copy(folder, id, set_name);
    TRY(os::write_file_atomic(kept_set(folder, id), target));
    return target;
}

}  // namespace tessolar::collab
