#include "collab/project/outside.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/sha256.h"
#include "collab/events.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/hash_cache.h"
#include "engine/commands.h"
#include "os/atomic_write.h"
#include "os/file_system.h"
#include "os/replace.h"
#include "os/sorted_records.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

/// Whether a name was below the folder, told by a digest of its key. Digests of 128 bits tell names apart as surely
/// as the keys themselves; kept sorted in scratch files, those of a large project take no more memory than a small
/// one's.
class NamesBefore {
public:
    void add(std::string_view key) { digests_.add(digest_of(key)); }
    Result<void> sort() { return digests_.sort(); }
    [[nodiscard]] Result<bool> contains(std::string_view key) const {
        TRY_ASSIGN(const auto found, digests_.starting_with(digest_of(key)));
        return !found.empty();
    }

private:
    static os::SortedRecords::Record digest_of(std::string_view key) {
        os::SortedRecords::Record digest{};
        std::ranges::copy_n(sha256_bytes(key).begin(), digest.size(), digest.begin());
        return digest;
    }

    os::SortedRecords digests_;
};

std::unexpected<std::string> could_not_look_through(const Path& folder, std::string_view why) {
    return fail("Tessolar could not look through {}: {}", folder, why);
}

/// Every name below the folder but its hidden state, links included and not followed.
Result<NamesBefore> names_in(const Path& folder) {
    NamesBefore names;
    std::vector<Path> to_look_at{folder};
    while (!to_look_at.empty()) {
        const auto here = std::move(to_look_at.back());
        to_look_at.pop_back();
        const auto looked = os::for_each_in_folder(here, [&](os::FolderEntry entry) {
            if (here == folder && entry.name == layout::hidden_dir_name) return;
            names.add(path_key(entry.path));
            if (entry.kind == os::FileKind::folder) to_look_at.push_back(std::move(entry.path));
        });
        if (!looked) return could_not_look_through(here, looked.error().text);
    }
    if (const auto sorted = names.sort(); !sorted) return could_not_look_through(folder, sorted.error());
    return names;
}

/// Takes out of the pack every file that was not in the folder before it, which the engine therefore copied in from
/// elsewhere, and removes that copy.
Result<void> leave_out_new_files(const Path& folder, const NamesBefore& before, Packing& packing) {
    auto& manifest = packing.pack.manifest;
    Result<void> looked_up;
    TRY(manifest.files.erase_if([&](const engine::FileEntry& file) {
        if (const auto place = safe_join(folder, file.path)) {
            const auto was_there = before.contains(path_key(*place));
            if (!was_there) {
                if (looked_up) looked_up = could_not_look_through(folder, was_there.error());
                return false;
            }
            if (*was_there) return false;
            if (os::is_plain_file(*place)) os::discard(*place);
        }
        manifest.missing.push_back({.path = file.path, .used_by = {}});
        packing.left_out.push_back(file.path);
        return true;
    }));
    return looked_up;
}

}  // namespace

Result<Packing> pack_into_project(Collab& collab, const Path& set, const Path& folder, const Path& out,
                                  const std::optional<Path>& base_manifest, SetAuthor author) {
    NamesBefore before;
    if (author == SetAuthor::other_member) {
        TRY_ASSIGN(before, names_in(folder));
    }
    TRY_ASSIGN(auto pack, engine::engine_pack(collab.engine, set, folder, out, base_manifest));

    Packing packing{.pack = std::move(pack), .left_out = {}};
    if (author == SetAuthor::other_member) TRY(leave_out_new_files(folder, before, packing));
    return packing;
}

Result<bool> swap_in_packed(const Path& packed, const Path& set, std::string_view placed_sha256) {
    const auto replaced = os::Temporary::file(os::temporary_beside(set, ".tmp"));
    const auto swapped = os::replace_keeping(packed, set, replaced.path());
    if (!swapped) return fail(unwritable(set, swapped.error()));
    // With no set there, nothing was saved over it.
    if (!*swapped) return true;
    TRY_ASSIGN(const auto was, sha256_file(replaced.path()));
    if (was.sha256 == placed_sha256) return true;
    TRY(os::write_file_atomic(replaced.path(), set));
    return false;
}

Result<KeptInside> keep_set_inside(Collab& collab, std::string_view project_id, const Path& folder, const Path& set,
                                   std::string_view placed_sha256) {
    // Not in the folder's hidden state: the read-only copy of a version has none.
    const auto inside = os::Temporary::new_file_in(collab.places.temporary, "inside", ".als");
    if (!inside) return fail(inside.error().text);
    TRY_ASSIGN(const auto packing,
               pack_into_project(collab, set, folder, inside->path(), std::nullopt, SetAuthor::other_member));
    if (packing.left_out.empty()) return KeptInside{.written_sha256 = std::string(placed_sha256)};

    TRY_ASSIGN(const auto written, sha256_file(inside->path()));
    TRY_ASSIGN(const bool placed, swap_in_packed(inside->path(), set, placed_sha256));
    if (!placed) return KeptInside{.saved_over = true};
    tell_left_out(collab, project_id, packing.left_out);
    return KeptInside{.written_sha256 = written.sha256};
}

void tell_left_out(Collab& collab, std::string_view project_id, std::span<const std::string> left_out) {
    for (const auto& file : left_out) {
        emit_collab_error(collab, project_id, "outside_file",
                          formatted("{} stays missing: another member's set names it outside the project folder, and "
                                    "Tessolar takes such files only from sets of your own.",
                                    to_path(file).filename()));
    }
}

}  // namespace tessolar::collab
