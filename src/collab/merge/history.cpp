#include "collab/merge/history.h"

#include <ranges>
#include <string_view>

#include "collab/project/layout.h"
#include "collab/project/record_file.h"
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
        if (is_based_on(state, merge.record)) return merge;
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
