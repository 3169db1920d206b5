/*
 * Gathers the files that a set names into the project folder and writes the set with its new
 * paths. For each "file" line, pack finds the source, takes its digest and lets collect settle the
 * place; missing files are noted and their lines left alone.
 */
#include "sandbox/engine/pack.h"

#include "sandbox/common/files.h"

namespace tessolar::sandbox::engine {
namespace {

namespace fs = std::filesystem;

bool leads_down(const fs::path& path) {
    // Refuses absolute paths and those that climb out of the folder, such as "../kick.wav".
    return !path.empty() && !path.has_root_path() && *path.begin() != "..";
}

/// Gives the file's path in the project folder, copying it there when it lies outside.
fs::path collect(const fs::path& source, const fs::path& named_as, const Digest& digest, const fs::path& project) {
    if (auto inside = source.lexically_relative(project); leads_down(inside)) return inside;

    const auto imported = fs::path("Samples") / "Imported";
    auto place = leads_down(named_as) ? named_as : imported / source.filename();
    // A file with the same content is used again; one with other content stays, and the new file
    // goes to a folder named after the first 8 characters of its digest.
    if (fs::exists(project / place) && digest_of(project / place) != digest) {
        place = imported / digest.sha256.substr(0, 8) / source.filename();
    }
    if (!fs::exists(project / place)) {
        fs::create_directories((project / place).parent_path());
        fs::copy_file(source, project / place);
    }
    return place;
}

}  // namespace

Pack pack(const fs::path& set_file, const fs::path& project_folder, const fs::path& out_file) {
    Pack result{.set = read_set(set_file)};
    bool rewritten = false;
    for (auto& block : result.set.blocks) {
        for (auto& line : block.lines) {
            if (line.keyword() != "file") continue;
            const auto named_as = from_utf8(line.rest()).lexically_normal();
            const auto source = (set_file.parent_path() / named_as).lexically_normal();
            if (!fs::is_regular_file(source)) {
                // emplace keeps the first block that names the path.
                result.missing.emplace(line.rest(), block.title());
                continue;
            }
            const auto digest = remembered_digest_of(source);
            const auto path = to_utf8(collect(source, named_as, digest, project_folder.lexically_normal()));
            result.files.emplace(path, digest);
            if (path == line.rest()) continue;
            line.set_rest(path);
            rewritten = true;
        }
    }
    // When no path changed, the set's own bytes are copied exactly.
    write_file(out_file, rewritten ? result.set.bytes() : read_file(set_file));
    return result;
}

}  // namespace tessolar::sandbox::engine
