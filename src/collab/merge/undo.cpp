#include "collab/merge/undo.h"

#include "base/format.h"
#include "collab/drafts/queue.h"
#include "collab/kept/copies.h"
#include "collab/merge/history.h"
#include "collab/project/folders.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

Result<> drop_drafts_of_merge(const Path& folder, const std::string& merge_id) {
    return change_queue(folder, [&](Queue& queue) {
        std::erase_if(queue.items, [&](const Item& item) { return item.merge_id == merge_id; });
    });
}

Result<> restore_base_files(const Path& folder, const BeforeMerge& record) {
    TRY(os::write_file_atomic(join_rel(folder, record.base), layout::base_set(folder)));
    return os::write_file_atomic(join_rel(folder, record.base_manifest), layout::base_manifest(folder));
}

/// The reverse of applying: whatever claims that the set holds the merged version goes before the set does. The old
/// set under the new base would be shared as if the user had removed the others' changes.
Result<> forget_claims(const Path& folder, const BeforeMerge& record) {
    TRY(drop_drafts_of_merge(folder, record.merge_id));
    return write_state(folder, record.state);
}

/// A merge that wrote beside the set left it as it was, and it may have been saved since.
Result<> restore_set(Collab& collab, const Path& folder, const BeforeMerge& record) {
    const auto set = project_set(folder, record.state);
    if (record.new_set && os::is_file(set)) return {};
    TRY(replace_set_keeping(folder, next_stamp(collab, folder), set, join_rel(folder, record.set), kept_for::go_back));
    return {};
}

}  // namespace

Result<json::Value> undo_merge(Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(const auto project, load_writable_project(collab, project_id));
    const auto& folder = project.folder;
    const auto lock = project_lock(collab, project_id);

    TRY_ASSIGN(const auto state, read_state(folder));
    TRY_ASSIGN(const auto newest, newest_undoable_merge(folder, state));
    if (!newest) return fail("There is no earlier set to go back to.");
    const auto& record = newest->record;

    // The base files come last: until they are back, an undo that is cut off is finished by the next one.
    TRY(forget_claims(folder, record));
    TRY(restore_set(collab, folder, record));
    TRY(restore_base_files(folder, record));
    const auto marked = mark_undone(*newest);

    TRY(open_written_set(collab, project_id, project_set(folder, record.state)));
    TRY(marked);
    return json::Object();
}

std::string merge_writer(std::string_view merge_id) {
    return formatted("merge {}", merge_id);
}

Result<> forget_merge_written_over(const Path& folder, std::string_view writer) {
    TRY_ASSIGN(const auto state, read_state(folder));
    TRY_ASSIGN(const auto merge, newest_undoable_merge(folder, state));
    if (!merge) return {};
    const auto& record = merge->record;
    if (merge_writer(record.merge_id) != writer || record.new_set) return {};
    TRY(forget_claims(folder, record));
    TRY(restore_base_files(folder, record));
    return mark_undone(*merge);
}

}  // namespace tessolar::collab
