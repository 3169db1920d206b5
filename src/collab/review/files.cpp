/*
 * Picks, file by file, whose hash and size an accepted review takes, and puts them into a
 * manifest. Files are matched by path key, not by the text of their paths.
 */
#include "collab/review/files.h"

#include <map>
#include <string>
#include <utility>

namespace tessolar::collab {
namespace {

using FilesByKey = std::map<std::string, engine::FileEntry>;

std::string key_of(std::string_view relative) {
    return path_key(to_path(relative));
}

template <class File>
FilesByKey by_key(const std::vector<File>& files) {
    FilesByKey keyed;
    // If two paths share a key, the first one listed stays and later ones are dropped.
    for (const auto& file : files) keyed.try_emplace(key_of(file.path), file.path, file.sha256, file.size);
    return keyed;
}

std::string_view content_at(const FilesByKey& files, const std::string& key) {
    const auto file = files.find(key);
    return file == files.end() ? std::string_view() : file->second.sha256;
}

}  // namespace

std::vector<engine::FileEntry> combined_files(const service::Download& base, const service::Download& head,
                                              const service::Download& draft) {
    const auto base_files = by_key(base.files);
    auto files = by_key(head.files);
    for (const auto& [key, file] : by_key(draft.files)) {
        // With base A, main A and draft B, B wins; with main at C, C stays. A file that main lacks
        // comes from the draft, even if the base had it.
        if (!files.contains(key) || content_at(files, key) == content_at(base_files, key)) files[key] = file;
    }

    std::vector<engine::FileEntry> combined;
    combined.reserve(files.size());
    for (auto& [key, file] : files) combined.push_back(std::move(file));
    return combined;
}

Result<void> use_combined_files(engine::Manifest& manifest, const std::vector<engine::FileEntry>& combined) {
    const auto files = by_key(combined);
    engine::FileList used;
    // The new list replaces the old one only after the whole walk, so an error leaves the
    // manifest's files as they were. Files that `combined` lacks keep their own hash and size.
    TRY(manifest.files.for_each([&](engine::FileEntry file) -> Result<void> {
        if (const auto shared = files.find(key_of(file.path)); shared != files.end()) {
            file.sha256 = shared->second.sha256;
            file.size = shared->second.size;
        }
        used.push_back(file);
        return {};
    }));
    manifest.files = std::move(used);
    return {};
}

}  // namespace tessolar::collab
