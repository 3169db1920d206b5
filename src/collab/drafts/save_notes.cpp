/*
 * Keeps two notes in a project folder, each carrying the size and time of the save it describes,
 * and returns a note only while these still match.
 */
#include "collab/drafts/save_notes.h"

#include <utility>

#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/records.h"

namespace tessolar::collab {

void write_last_pack(const Path& folder, const Path& set, SaveMark packed, const std::string& fp) {
    const LastPack note{
        .set = rel_set_path(folder, set), .size = packed.size, .modified_ns = packed.modified_ns, .fp = fp};
    write_hint(layout::last_pack_file(folder), note);
}

std::optional<std::string> read_last_pack(const Path& folder, const Path& set) {
    auto note = read_hint<LastPack>(layout::last_pack_file(folder));
    // The folder has one such note for whichever set was packed last, so the path must match too.
    if (!note || note->set != rel_set_path(folder, set)) return std::nullopt;
    if (!os::still_as_marked(set, SaveMark{.size = note->size, .modified_ns = note->modified_ns})) return std::nullopt;
    return std::move(note->fp);
}

void write_live_ids(const Path& folder, SaveMark save, const json::Value& uids) {
    const LiveIds note{.size = save.size, .modified_ns = save.modified_ns, .uids = uids};
    write_hint(layout::live_ids_file(folder), note);
}

std::optional<json::Value> read_live_ids(const Path& folder, SaveMark save) {
    auto note = read_hint<LiveIds>(layout::live_ids_file(folder));
    // Compared with the caller's mark, not the file as it is now. If a newer save has replaced the
    // note during packing, the older mark no longer matches and the draft gets no identifiers.
    if (!note || save != SaveMark{.size = note->size, .modified_ns = note->modified_ns}) return std::nullopt;
    return std::move(note->uids);
}

}  // namespace tessolar::collab
