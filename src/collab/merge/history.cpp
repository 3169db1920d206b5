#include "collab/merge/history.h"

#include <ranges>
#include <string_view>

#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

bool is_merge_record_name(std::string_view name) {
    return name.ends_with(layout::merge_record_ending) && !name.ends_with(layout::kept_base_manifest_ending) &&
           !name.ends_with(layout::undone_ending);
}

/// Records from before their merge's head was kept in them are taken at their word, as they always were.
bool is_based_on(const State& state, const BeforeMerge& record) {
    return !record.head || *record.head == state.base_version_id;
}

/// An undo that was cut off once it had gone back to the state from before the merge, and before it had put back the
/// base files, which it does last. The next undo finishes it.
bool is_half_undone(const Path& folder, const State& state, const BeforeMerge& record) {
    if (record.state != state) return false;
    const auto base = os::read_file(layout::base_set(folder));
    const auto kept_base = os::read_file(join_rel(folder, record.base));
    return base && kept_base && *base != *kept_base;
}

/// Newest first, by the stamps in their names. An unreadable folder holds none.
std::vector<Path> merge_record_files(const Path& folder) {
    std::vector<Path> files;
    if (const auto listed = os::list_folder(layout::before_merge_dir(folder))) {
        for (const auto& file : *listed | std::views::reverse) {
            if (is_merge_record_name(file.name)) files.push_back(file.path);
        }
    }
    return files;
}

Result<MergeRecord> read_merge_record(const Path& file) {
    TRY_ASSIGN(auto record, read_record<BeforeMerge>(file));
    return MergeRecord{.file = file, .record = std::move(record)};
}

}  // namespace

std::string MergeRecord::stamp() const {
    auto name = to_text(file.filename());
    name.resize(name.size() - layout::merge_record_ending.size());
    return name;
}

Result<std::optional<MergeRecord>> newest_undoable_merge(const Path& folder, const State& state) {
    for (const auto& file : merge_record_files(folder)) {
        TRY_ASSIGN(auto merge, read_merge_record(file));
        if (is_based_on(state, merge.record) || is_half_undone(folder, state, merge.record)) return merge;
    }
    return std::nullopt;
}

Result<std::optional<MergeRecord>> newest_merge_record(const Path& folder) {
    const auto files = merge_record_files(folder);
    if (files.empty()) return std::nullopt;
    return read_merge_record(files.front());
}

Result<> mark_undone(const MergeRecord& merge) {
    const auto marked = os::rename_path(merge.file, os::with_suffix(merge.file, layout::undone_ending));
    if (!marked) return fail("Could not mark {} as undone: {}", merge.file, marked.error().text);
    return {};
}

}  // namespace tessolar::collab
