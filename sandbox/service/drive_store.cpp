/*
 * Keeps a drive as one flat, sorted map from full path to entry, so a folder's content is found by
 * comparing paths. The public methods take the mutex once and the private helpers expect it to be
 * held, because it is not recursive. Additions and removals also append the parent folder to a log
 * that is never shortened, and a change cursor is simply a length of that log.
 */
#include "sandbox/service/drive_store.h"

#include <charconv>
#include <ctime>
#include <set>
#include <span>
#include <utility>

#include "sandbox/service/http.h"

namespace tessolar::sandbox {
namespace {

// "Inbox/take.wav" gives "Inbox", while "Inbox" gives "", the top. The top is its own parent.
std::string_view parent_of(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? "" : path.substr(0, slash);
}

}  // namespace

DriveStore::Entries DriveStore::list(const std::string& path, bool with_children) const {
    const std::scoped_lock lock(mutex_);
    if (!entries_.contains(path)) throw not_found("The drive has no such file.");
    // Works on a copy of the map, which stays valid after the lock is released. The file contents
    // are behind shared pointers, so they are not copied.
    auto listed = entries_;
    std::erase_if(listed, [&](const auto& entry) {
        return entry.first != path && !(with_children && parent_of(entry.first) == path);
    });
    return listed;
}

std::optional<std::string> DriveStore::read(std::string_view path) const {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(path);
    // A folder has no bytes and reads the same as a missing path.
    if (found == entries_.end() || !found->second.bytes) return std::nullopt;
    return *found->second.bytes;
}

void DriveStore::write(const std::string& path, std::string bytes, std::optional<std::int64_t> modified) {
    const std::scoped_lock lock(mutex_);
    // All checks come before add(), so a refused write changes neither the entries nor the log. In
    // the folder check, contains() has to go first, because operator[] would insert a missing
    // path.
    check_parent_of(path);
    if (entries_.contains(path) && !entries_[path].bytes) throw Refusal(405, "folder", "That is a folder.");
    check_room_for(path, bytes.size());
    add(path, {std::make_shared<const std::string>(std::move(bytes)), modified.value_or(std::time(nullptr))});
}

void DriveStore::make_folder(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    if (entries_.contains(path)) throw Refusal(405, "exists", "That name is taken.");
    check_parent_of(path);
    add(path, {nullptr, std::time(nullptr)});
}

void DriveStore::remove(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    take_tree(path);
}

void DriveStore::move(const std::string& from, const std::string& to) {
    const std::scoped_lock lock(mutex_);
    check_parent_of(to);
    const auto moved = take_tree(from);
    // The old target goes as a whole tree. Otherwise files of a replaced folder would remain among
    // the moved ones.
    if (entries_.contains(to)) take_tree(to);
    // Swaps the leading path and keeps the rest: moving "Inbox/a" to "b" turns "Inbox/a/x.wav"
    // into "b/x.wav", and the entry itself, with nothing left over, into "b".
    for (const auto& [path, entry] : moved) add(to + path.substr(from.size()), entry);
}

void DriveStore::set_limits(DriveLimits limits) {
    const std::scoped_lock lock(mutex_);
    limits_ = limits;
}

std::string DriveStore::changes_since(std::string_view cursor) const {
    const std::scoped_lock lock(mutex_);
    auto answer = "cursor " + std::to_string(changed_folders_.size()) + '\n';
    // Starts one past the log's end, and from_chars leaves it so when the cursor is empty or no
    // number, which leads to "reset". With three log entries, cursor "1" reports the folders of
    // the last two, "3" reports none, and "4" resets.
    auto seen = changed_folders_.size() + 1;
    std::from_chars(cursor.data(), cursor.data() + cursor.size(), seen);
    if (seen > changed_folders_.size()) return answer + "reset\n";

    const auto unseen = std::span(changed_folders_).subspan(seen);
    // The set names a folder once, however often it changed. The top appears as a bare "/".
    for (const auto& folder : std::set(unseen.begin(), unseen.end())) answer += '/' + folder + '\n';
    return answer;
}

void DriveStore::check_room_for(std::string_view path, std::size_t size) const {
    if (size > limits_.one_file) {
        throw Refusal(413, "too_large", "One file can be " + std::to_string(limits_.one_file) + " bytes at most.");
    }
    std::uint64_t used = size;
    // The file being replaced does not count. With a storage limit of 100 and 60 bytes in other
    // files, a new content of 40 bytes fits, whatever size the old one had, and 41 is refused.
    for (const auto& [other, entry] : entries_) used += entry.bytes && other != path ? entry.bytes->size() : 0;
    if (used > limits_.storage) throw Refusal(507, "storage_full", "Your storage is full.");
}

void DriveStore::check_parent_of(std::string_view path) const {
    const auto parent = entries_.find(parent_of(path));
    // A parent that is itself a file is refused just like a missing one.
    if (parent == entries_.end() || parent->second.bytes) throw Refusal(409, "no_folder", "There is no such folder.");
}

void DriveStore::add(const std::string& path, DriveEntry entry) {
    entries_[path] = std::move(entry);
    changed_folders_.emplace_back(parent_of(path));
}

// Removes an entry with everything below it and returns what it took, so that move() can add it
// again elsewhere. The top is refused, and therefore always exists. Only the parent of `path` is
// logged, not the folders inside the tree.
DriveStore::Entries DriveStore::take_tree(const std::string& path) {
    if (path.empty() || !entries_.contains(path)) throw not_found("The drive has no such file.");
    Entries taken;
    for (const auto& entry : entries_) {
        // The added slash keeps siblings apart: taking "Inbox/a" must not take "Inbox/ab".
        if (entry.first == path || entry.first.starts_with(path + '/')) taken.insert(entry);
    }
    for (const auto& entry : taken) entries_.erase(entry.first);
    changed_folders_.emplace_back(parent_of(path));
    return taken;
}

}  // namespace tessolar::sandbox
