#include "collab/merge/undo.h"

#include <ranges>
#include <tuple>

#include "base/format.h"
#include "collab/drafts/queue.h"
#include "collab/kept/copies.h"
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

bool is_merge_record_name(std::string_view name) {
    return name.ends_with(layout::merge_record_ending) && !name.ends_with(layout::kept_base_manifest_ending) &&
           !name.ends_with(layout::undone_ending);
}

Result<Path> newest_merge_record(const Path& folder) {
    if (const auto files = os::list_folder(layout::before_merge_dir(folder))) {
        for (const auto& file : *files | std::views::reverse) {
            if (is_merge_record_name(file.name)) return file.path;
        }
    }
    return fail("There is no earlier set to go back to.");
}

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
Result<> forget_merge(const Path& folder, const BeforeMerge& record) {
    TRY(drop_drafts_of_merge(folder, record.merge_id));
    TRY(write_state(folder, record.state));
    return restore_base_files(folder, record);
}

void mark_undone(const Path& record_file) {
    std::ignore = os::rename_path(record_file, os::with_suffix(record_file, layout::undone_ending));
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

    TRY_ASSIGN(const auto record_file, newest_merge_record(folder));
    TRY_ASSIGN(const auto record, read_record<BeforeMerge>(record_file));

    TRY(forget_merge(folder, record));
    TRY(restore_set(collab, folder, record));
    mark_undone(record_file);

    TRY(open_written_set(collab, project_id, project_set(folder, record.state)));
    return json::Object();
}

std::string merge_writer(std::string_view merge_id) {
    return formatted("merge {}", merge_id);
}

Result<> forget_merge_written_over(const Path& folder, std::string_view writer) {
    const auto record_file = newest_merge_record(folder);
    if (!record_file) return {};
    TRY_ASSIGN(const auto record, read_record<BeforeMerge>(*record_file));
    if (merge_writer(record.merge_id) != writer || record.new_set) return {};
    TRY(forget_merge(folder, record));
    mark_undone(*record_file);
    return {};
}

}  // namespace tessolar::collab
