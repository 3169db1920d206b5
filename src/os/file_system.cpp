/*
 * Builds the compound file operations out of single steps such as `link_info`,
 * `for_each_in_folder` and `create_folder`. Questions about a path come down to one look at its
 * metadata, either through links or at the link itself. A removal goes depth first: a folder is
 * listed, its entries are removed one by one, and the folder itself goes last. One `TreeRemoval`
 * carries the answer to stop through the whole recursion.
 */
#include "os/file_system.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tessolar::os {
namespace {

bool has_kind(const Result<FileInfo, Error>& info, FileKind kind) {
    return info && info->kind == kind;
}

/// One removal of a tree, which may be told to end before it is done.
class TreeRemoval {
public:
    explicit TreeRemoval(std::function<bool()> go_on) : go_on_(std::move(go_on)) {}

    Result<void, Error> remove(const Path& path) {
        // With a separator at its end, the name of a link would mean the folder behind it.
        const auto named = path.has_filename() ? path : path.parent_path();
        // Looks at the link itself, so a link to a folder has the kind `link` and goes to
        // `remove_file`, which leaves the folder behind it alone.
        const auto info = link_info(named);
        if (info) return remove_entry(named, info->kind);
        if (info.error().missing()) return {};
        return std::unexpected(info.error());
    }

    [[nodiscard]] bool stopped() const { return stopped_; }

private:
    Result<void, Error> remove_entry(const Path& path, FileKind kind) {
        auto removed = kind == FileKind::folder ? remove_full_folder(path) : remove_file(path);
        // An entry may vanish between the listing and its removal. That counts as removed.
        if (!removed && removed.error().missing()) return {};
        return removed;
    }

    Result<void, Error> remove_full_folder(const Path& folder) {
        TRY_ASSIGN(const auto entries, list_folder(folder));
        Result<void, Error> outcome;
        for (const auto& entry : entries) {
            if (!may_go_on()) break;
            auto removed = remove_entry(entry.path, entry.kind);
            // Only the first failure is kept, yet the loop goes on: if the second and third of
            // three entries fail, the first is gone and the second's error is answered.
            if (outcome) outcome = std::move(removed);
        }
        // A folder that still holds something is not tried, as that failure would hide the first
        // one. After a mere stop the outcome is a success, so the caller has to ask `stopped()`.
        return outcome && !stopped_ ? remove_empty_folder(folder) : outcome;
    }

    /// Once told to stop, it stays stopped.
    bool may_go_on() {
        stopped_ = stopped_ || !go_on_();
        return !stopped_;
    }

    std::function<bool()> go_on_;
    bool stopped_ = false;
};

}  // namespace

std::uint64_t FileInfo::modified_ns() const {
    const auto count = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    // Without the check, a count of -1 would wrap to the largest 64-bit number and look like the
    // far future.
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

Result<std::vector<FolderEntry>, Error> list_folder(const Path& folder) {
    std::vector<FolderEntry> entries;
    TRY(for_each_in_folder(folder, [&](FolderEntry entry) { entries.push_back(std::move(entry)); }));
    // Compares byte by byte, so "B" comes before "a".
    std::ranges::sort(entries, {}, &FolderEntry::name);
    return entries;
}

Result<void, Error> create_folders(const Path& folder) {
    if (is_folder(folder)) return {};
    // The recursion ends at the first folder that exists. The root is its own parent, so without
    // the test for a relative part it could recurse without end.
    if (folder.has_relative_path() && folder.has_parent_path()) TRY(create_folders(folder.parent_path()));

    auto created = create_folder(folder);
    if (!created && is_folder(folder)) return {};  // Another thread was quicker.
    return created;
}

Result<void, Error> remove_tree(const Path& path) {
    return TreeRemoval([] { return true; }).remove(path);
}

Result<bool, Error> remove_tree_while(const Path& path, const std::function<bool()>& go_on) {
    TreeRemoval removal(go_on);
    TRY(removal.remove(path));
    return !removal.stopped();
}

}  // namespace tessolar::os
