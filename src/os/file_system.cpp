#include "os/file_system.h"

#include <utility>

namespace tessolar::os {
namespace {

bool has_kind(const Result<FileInfo, Error>& info, FileKind kind) {
    return info && info->kind == kind;
}

Result<void, Error> remove_entry(const Path& path, FileKind kind);

Result<void, Error> remove_full_folder(const Path& folder) {
    TRY_ASSIGN(const auto entries, list_folder(folder));
    Result<void, Error> outcome;
    for (const auto& entry : entries) {
        auto removed = remove_entry(entry.path, entry.kind);
        if (outcome) outcome = std::move(removed);
    }
    return outcome ? remove_empty_folder(folder) : outcome;
}

Result<void, Error> remove_entry(const Path& path, FileKind kind) {
    auto removed = kind == FileKind::folder ? remove_full_folder(path) : remove_file(path);
    if (!removed && removed.error().missing()) return {};
    return removed;
}

}  // namespace

std::uint64_t FileInfo::modified_ns() const {
    const auto count = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

bool exists(const Path& path) {
    return link_info(path).has_value();
}

bool is_file(const Path& path) {
    return has_kind(file_info(path), FileKind::file);
}

bool is_folder(const Path& path) {
    return has_kind(file_info(path), FileKind::folder);
}

bool is_plain_file(const Path& path) {
    return has_kind(link_info(path), FileKind::file);
}

bool is_plain_folder(const Path& path) {
    return has_kind(link_info(path), FileKind::folder);
}

Result<void, Error> create_folders(const Path& folder) {
    if (is_folder(folder)) return {};
    if (folder.has_relative_path() && folder.has_parent_path()) TRY(create_folders(folder.parent_path()));

    auto created = create_folder(folder);
    if (!created && is_folder(folder)) return {};  // Another thread was quicker.
    return created;
}

Result<void, Error> remove_tree(const Path& path) {
    // With a separator at its end, the name of a link would mean the folder behind it.
    const auto named = path.has_filename() ? path : path.parent_path();
    const auto info = link_info(named);
    if (info) return remove_entry(named, info->kind);
    if (info.error().missing()) return {};
    return std::unexpected(info.error());
}

}  // namespace tessolar::os
