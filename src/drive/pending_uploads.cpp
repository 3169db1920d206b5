#include "drive/pending_uploads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "json/read.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::drive {

namespace {

using Time = std::chrono::system_clock::time_point;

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

/// What rclone's note on a file says, as far as it can be read.
struct Note {
    /// Nothing when the note cannot be read, which counts as waiting.
    std::optional<bool> waiting;
    /// Whether the parts of the file that the cache holds run from its start to its end.
    bool whole = false;
};

bool covers_the_whole(const json::Value& note) {
    const auto size = note["Size"].as_u64();
    if (!size) return false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
    for (const auto& part : note["Rs"].elements()) {
        const auto start = part["Pos"].as_u64();
        const auto length = part["Size"].as_u64();
        if (!start || !length) return false;
        parts.emplace_back(*start, *start + *length);
    }
    std::ranges::sort(parts);
    std::uint64_t held = 0;
    for (const auto& [start, end] : parts) {
        if (start > held) return false;
        held = std::max(held, end);
    }
    return held >= *size;
}

Note read_note(const Path& path) {
    const auto text = os::read_file(path);
    if (!text) return {};
    const auto value = json::parse(*text);
    if (!value) return {};
    return {(*value)["Dirty"].as_bool(), covers_the_whole(*value)};
}

/// When the file was last noted: by its note, or by the file itself when it has none yet.
std::optional<Time> noted_at(const RunCache& cache, const Path& file) {
    for (const auto& path : {cache.notes / file, cache.files / file}) {
        if (const auto info = os::file_info(path)) return info->modified;
    }
    return std::nullopt;
}

Result<void, os::Error> move_if_there(const Path& source, const Path& target) {
    if (!os::exists(source)) return {};
    TRY(os::create_folders(target.parent_path()));
    return os::rename_path(source, target);
}

/// Moves a file with its note, so that the two always belong together. A note that a cut-off move has left behind
/// goes after its file.
Result<void, os::Error> move_pending_upload(const RunCache& from, const RunCache& to, const Path& file) {
    const auto there = noted_at(to, file);
    if (there && *there >= noted_at(from, file)) return {};
    if (os::exists(from.files / file) && !os::exists(from.notes / file)) std::ignore = os::remove_file(to.notes / file);
    TRY(move_if_there(from.files / file, to.files / file));
    return move_if_there(from.notes / file, to.notes / file);
}

}  // namespace

std::vector<RunCache> run_caches_in(const Path& account_dir) {
    std::set<Path> names;
    for (const char* folder : {files_folder, notes_folder}) {
        for (const auto& entry : os::list_folder(account_dir / folder).value_or(std::vector<os::FolderEntry>{})) {
            if (entry.kind == os::FileKind::folder) names.insert(entry.path.filename());
        }
    }
    std::vector<std::pair<Time, RunCache>> caches;
    for (const auto& name : names) {
        auto cache = run_cache_named(account_dir, name);
        const auto written = std::max(os::file_info(cache.files).value_or(os::FileInfo{}).modified,
                                      os::file_info(cache.notes).value_or(os::FileInfo{}).modified);
        caches.emplace_back(written, std::move(cache));
    }
    std::ranges::stable_sort(caches, std::ranges::greater{}, &std::pair<Time, RunCache>::first);
    std::vector<RunCache> newest_first;
    for (auto& [written, cache] : caches) newest_first.push_back(std::move(cache));
    return newest_first;
}

RunCache run_cache_named(const Path& account_dir, const Path& name) {
    return {account_dir / files_folder / name, account_dir / notes_folder / name};
}

Result<std::vector<Path>, os::Error> pending_uploads(const RunCache& cache) {
    TRY_ASSIGN(auto files, files_under(cache.files));
    TRY_ASSIGN(const auto notes, files_under(cache.notes));
    const std::set<Path> noted(notes.begin(), notes.end());
    std::set<Path> waiting;
    for (auto& file : files) {
        if (!noted.contains(file) || read_note(cache.notes / file).waiting != false) waiting.insert(std::move(file));
    }
    // rclone writes a file before its note; a note of a file that is gone belongs with a file that a cut-off move took.
    for (const auto& note : notes) {
        if (!waiting.contains(note) && !os::exists(cache.files / note) &&
            read_note(cache.notes / note).waiting != false)
            waiting.insert(note);
    }
    return std::vector<Path>(waiting.begin(), waiting.end());
}

Result<void, os::Error> move_pending_uploads(const RunCache& from, const RunCache& to) {
    TRY_ASSIGN(const auto files, pending_uploads(from));
    for (const auto& file : files) TRY(move_pending_upload(from, to, file));
    return {};
}

Result<CopiedUploads, os::Error> copy_pending_uploads(const RunCache& from, const Path& folder) {
    TRY_ASSIGN(const auto files, pending_uploads(from));
    CopiedUploads outcome;
    for (const auto& file : files) {
        const auto source = from.files / file;
        if (!os::is_file(source)) continue;
        // A file that was never noted has only the bytes that the cache holds, wherever it is asked for.
        const auto note = from.notes / file;
        if (os::exists(note) && !read_note(note).whole) {
            outcome.incomplete.push_back(file);
            continue;
        }
        const auto target = folder / file;
        if (!os::exists(target)) {
            TRY(os::create_folders(target.parent_path()));
            TRY(os::copy_file(source, target));
        }
        outcome.copied.push_back(file);
    }
    return outcome;
}

}  // namespace tessolar::drive
