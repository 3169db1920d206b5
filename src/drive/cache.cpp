#include "drive/cache.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "base/random.h"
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

/// Gives the coming run whichever of the earlier run's folders it has none of yet, with all that they hold.
Result<void, os::Error> take_over(const RunCache& earlier, const RunCache& coming) {
    for (const auto& [from, to] : {std::pair{earlier.files, coming.files}, std::pair{earlier.notes, coming.notes}}) {
        if (os::is_folder(from) && !os::exists(to)) TRY(os::rename_path(from, to));
    }
    return {};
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

/// Moves a folder aside at once, and deletes it in the background.
void throw_away(Threads& threads, const Path& root, const Path& folder) {
    const auto trash = root / formatted("{}{}-{}", trash_prefix, os::process_id(), to_lower_hex(random_bytes(4)));
    const auto doomed = os::rename_path(folder, trash) ? trash : folder;
    threads.spawn("drive cache purge", [root, doomed] { delete_cache_folder(root, doomed); });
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

Result<void, os::Error> carry_cache_over(Threads& threads, const Path& account_dir, std::string_view remote_name) {
    // The newest run's cache is taken over whole, so that what it holds need not be fetched again.
    for (const auto& earlier : run_caches_in(account_dir)) {
        const auto coming = run_cache_named(account_dir, name_for(earlier, remote_name));
        if (earlier.files == coming.files) continue;
        TRY(take_over(earlier, coming));
        TRY(move_pending_uploads(earlier, coming));
        // The rest is on the service. A folder that stays is only looked through again at the next start.
        for (const auto& folder : {earlier.files, earlier.notes}) {
            if (os::exists(folder)) throw_away(threads, account_dir.parent_path(), folder);
        }
    }
    return {};
}

Result<RescuedUploads, os::Error> rescue_pending_uploads(const Path& account_dir, const Path& folder) {
    // Newest first, so that of two copies of one file the one noted later stays.
    std::set<Path> copied;
    std::set<Path> incomplete;
    for (const auto& cache : run_caches_in(account_dir)) {
        TRY_ASSIGN(const auto outcome, copy_pending_uploads(cache, folder));
        copied.insert(outcome.copied.begin(), outcome.copied.end());
        incomplete.insert(outcome.incomplete.begin(), outcome.incomplete.end());
    }
    for (const auto& file : copied) TRY(os::flush_folder((folder / file).parent_path()));
    return RescuedUploads{.copied = copied.size(), .left = incomplete.size()};
}

void purge_account_cache(Threads& threads, const Path& root, std::string_view email) {
    const auto folder = account_cache_dir(root, email);
    if (is_real_dir(root, folder)) throw_away(threads, root, folder);
}

void sweep_trash_dirs(const Path& root) {
    for (const auto& entry : entries_of(root)) {
        if (is_trash(entry.name)) delete_cache_folder(root, entry.path);
    }
}

}  // namespace tessolar::drive
