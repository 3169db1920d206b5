#include "drive/cache.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "base/sha256.h"
#include "base/stop.h"
#include "base/unicode.h"
#include "os/environment.h"
#include "os/file_system.h"

namespace tessolar::drive {

namespace {

constexpr std::string_view trash_prefix = ".trash-";
constexpr std::size_t account_hash_digits = 16;

/// rclone's folders for the files and for its notes on them. Each holds one folder for each remote name.
constexpr std::array rclone_folders{"vfs", "vfsMeta"};

std::vector<os::FolderEntry> entries_of(const Path& folder) {
    return os::list_folder(folder).value_or(std::vector<os::FolderEntry>{});
}

/// The folder of the remote that was used last, if any.
std::optional<os::FolderEntry> newest_remote_in(const Path& folder) {
    auto entries = entries_of(folder);
    std::erase_if(entries,
                  [](const auto& entry) { return entry.kind != os::FileKind::folder || !entry.name.contains('{'); });
    if (entries.empty()) return std::nullopt;
    return std::ranges::max(
        entries, {}, [](const auto& entry) { return os::file_info(entry.path).value_or(os::FileInfo{}).modified; });
}

bool is_real_dir(const Path& root, const Path& path) {
    if (!os::is_plain_folder(path)) return false;
    const auto real_root = os::real_path(root);
    const auto real = os::real_path(path);
    if (!real_root || !real) return false;
    const auto [rest_of_root, rest] = std::ranges::mismatch(*real_root, *real);
    return rest_of_root == real_root->end() && rest != real->end();
}

bool is_trash(std::string_view name) {
    return name.starts_with(trash_prefix);
}

/// Trash may be left halfway when the thread is to stop: the next launch's sweep finishes it. Nothing would ever
/// finish an account's folder that could not be moved aside, so that one goes to the end.
void delete_cache_folder(const Path& root, const Path& folder) {
    if (!is_real_dir(root, folder)) return;
    const bool may_stop = is_trash(to_text(folder.filename()));
    std::ignore = os::remove_tree_while(folder, [may_stop] { return !(may_stop && stop_requested()); });
}

}  // namespace

Path vfs_cache_root(const os::Places& places) {
    return places.local_data / "vfs";
}

Path account_cache_dir(const Path& root, std::string_view email) {
    return root / sha256_hex(to_lower(trim(email))).substr(0, account_hash_digits);
}

bool has_earlier_cache(const Path& account_dir) {
    return std::ranges::any_of(rclone_folders,
                               [&](const char* name) { return newest_remote_in(account_dir / name).has_value(); });
}

Result<void, os::Error> carry_cache_over(const Path& account_dir, std::string_view remote_name) {
    // Only the part in braces changes. What stands before it is spelled differently on Windows.
    const auto brace = remote_name.find('{');
    if (brace == std::string_view::npos) return {};

    for (const char* name : rclone_folders) {
        const auto earlier = newest_remote_in(account_dir / name);
        if (!earlier) continue;
        const auto renamed = earlier->name.substr(0, earlier->name.find('{')).append(remote_name.substr(brace));
        const auto target = account_dir / name / to_path(renamed);
        // Only a folder there is what an earlier try has carried over.
        if (!os::is_folder(target)) TRY(os::rename_path(earlier->path, target));
    }
    return {};
}

void purge_account_cache(Threads& threads, const Path& root, std::string_view email) {
    const auto folder = account_cache_dir(root, email);
    if (!is_real_dir(root, folder)) return;

    const auto trash = root / formatted("{}{}-{}", trash_prefix, folder.filename(), os::process_id());
    const auto doomed = os::rename_path(folder, trash) ? trash : folder;
    threads.spawn("drive cache purge", [root, doomed] { delete_cache_folder(root, doomed); });
}

void sweep_trash_dirs(const Path& root) {
    for (const auto& entry : entries_of(root)) {
        if (is_trash(entry.name)) delete_cache_folder(root, entry.path);
    }
}

}  // namespace tessolar::drive
