#include "drive/pending_uploads.h"

#include <algorithm>
#include <set>
#include <utility>

#include "json/read.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::drive {

namespace {

constexpr const char* files_folder = "vfs";
constexpr const char* notes_folder = "vfsMeta";

/// Adds the files under `folder`, by their paths below `root`. A folder that is not there holds none.
Result<void, os::Error> add_files_under(const Path& root, const Path& folder, std::vector<Path>& files) {
    auto entries = os::list_folder(folder);
    if (!entries) return entries.error().missing() ? Result<void, os::Error>{} : std::unexpected(entries.error());
    for (const auto& entry : *entries) {
        if (entry.kind == os::FileKind::folder) {
            TRY(add_files_under(root, entry.path, files));
        } else if (entry.kind == os::FileKind::file) {
            files.push_back(entry.path.lexically_relative(root));
        }
    }
    return {};
}

Result<std::vector<Path>, os::Error> files_under(const Path& root) {
    std::vector<Path> files;
    TRY(add_files_under(root, root, files));
    return files;
}

/// What a note says of its file's upload: nothing when it cannot be read, which counts as waiting.
std::optional<bool> says_waiting(const Path& note) {
    const auto text = os::read_file(note);
    if (!text) return std::nullopt;
    const auto value = json::parse(*text);
    if (!value) return std::nullopt;
    return (*value)["Dirty"].as_bool();
}

/// Whether `target` is missing, or older than `source`. A source that is not there is never newer.
bool is_newer_than(const Path& source, const Path& target) {
    const auto from = os::file_info(source);
    if (!from) return false;
    const auto there = os::file_info(target);
    return !there || there->modified < from->modified;
}

/// Moves one file to its place in another cache, unless that place holds a later one.
Result<void, os::Error> move_unless_later_there(const Path& source, const Path& target) {
    if (!is_newer_than(source, target)) return {};
    TRY(os::create_folders(target.parent_path()));
    return os::rename_path(source, target);
}

}  // namespace

std::vector<RunCache> run_caches_in(const Path& account_dir) {
    std::set<Path> names;
    for (const char* folder : {files_folder, notes_folder}) {
        for (const auto& entry : os::list_folder(account_dir / folder).value_or(std::vector<os::FolderEntry>{})) {
            if (entry.kind == os::FileKind::folder) names.insert(entry.path.filename());
        }
    }
    std::vector<RunCache> caches;
    for (const auto& name : names) caches.push_back(run_cache_named(account_dir, name));
    return caches;
}

RunCache run_cache_named(const Path& account_dir, const Path& name) {
    return {account_dir / files_folder / name, account_dir / notes_folder / name};
}

Result<std::vector<Path>, os::Error> pending_uploads(const RunCache& cache) {
    TRY_ASSIGN(auto files, files_under(cache.files));
    std::erase_if(files, [&](const Path& file) { return says_waiting(cache.notes / file) == false; });

    // rclone writes a file before its note; a note of a file that is gone still belongs with it.
    TRY_ASSIGN(const auto notes, files_under(cache.notes));
    for (const auto& note : notes) {
        if (says_waiting(cache.notes / note) != false && !os::exists(cache.files / note)) files.push_back(note);
    }
    std::ranges::sort(files);
    files.erase(std::ranges::unique(files).begin(), files.end());
    return files;
}

Result<void, os::Error> move_pending_uploads(const RunCache& from, const RunCache& to) {
    TRY_ASSIGN(const auto files, pending_uploads(from));
    for (const auto& file : files) {
        TRY(move_unless_later_there(from.files / file, to.files / file));
        TRY(move_unless_later_there(from.notes / file, to.notes / file));
    }
    return {};
}

Result<std::vector<Path>, os::Error> rescue_pending_uploads(const RunCache& from, const Path& folder) {
    TRY_ASSIGN(auto files, pending_uploads(from));
    std::erase_if(files, [&](const Path& file) { return !os::is_file(from.files / file); });
    for (const auto& file : files) {
        const auto source = from.files / file;
        const auto target = folder / file;
        if (is_newer_than(source, target)) {
            TRY(os::create_folders(target.parent_path()));
            // A copy, since the folder may lie on another disk. The cache goes only once all are safe.
            TRY(os::copy_file(source, target));
        }
    }
    return files;
}

}  // namespace tessolar::drive
