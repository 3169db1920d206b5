#include "drive/cache.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/sha256.h"
#include "base/stop.h"
#include "base/unicode.h"
#include "drive/pending_uploads.h"
#include "os/environment.h"
#include "os/file_system.h"

namespace tessolar::drive {

namespace {

constexpr std::string_view trash_prefix = ".trash-";
constexpr std::size_t account_hash_digits = 16;

std::vector<os::FolderEntry> entries_of(const Path& folder) {
    return os::list_folder(folder).value_or(std::vector<os::FolderEntry>{});
}

/// rclone spells the storage's name in its own way on Windows. Only the part in braces, from the settings, changes.
Path name_for(const RunCache& earlier, std::string_view remote_name) {
    const auto name = to_text(earlier.files.filename());
    const auto settings = std::min(remote_name.find('{'), remote_name.size());
    return to_path(name.substr(0, name.find('{')).append(remote_name.substr(settings)));
}

Result<void, os::Error> remove_if_there(const Path& folder) {
    return os::exists(folder) ? os::remove_tree(folder) : Result<void, os::Error>{};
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
    return !run_caches_in(account_dir).empty();
}

Result<void, os::Error> carry_cache_over(const Path& account_dir, std::string_view remote_name) {
    for (const auto& earlier : run_caches_in(account_dir)) {
        const auto coming = run_cache_named(account_dir, name_for(earlier, remote_name));
        if (earlier.files == coming.files) continue;
        // What has been uploaded is on the service, and the cache fetches it again when it is read.
        TRY(move_pending_uploads(earlier, coming));
        TRY(remove_if_there(earlier.files));
        TRY(remove_if_there(earlier.notes));
    }
    return {};
}

Result<std::size_t, os::Error> rescue_pending_uploads(const Path& account_dir, const Path& folder) {
    std::set<Path> rescued;
    for (const auto& cache : run_caches_in(account_dir)) {
        TRY_ASSIGN(const auto files, rescue_pending_uploads(cache, folder));
        rescued.insert(files.begin(), files.end());
    }
    return rescued.size();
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
