/*
 * Shares the same changes in two ways, through the application and as bare uploads and engine
 * commands. `prepare` has to come before either, because it fills `changed_` with the rewritten
 * samples and, last, the saved set; `check` and `share_least` both take the set from the back of
 * that list.
 */
#include "flows/sharing_changes.h"

#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/hash_cache.h"
#include "engine/commands.h"
#include "os/file_system.h"

namespace tessolar::bench {

// `engine_` is given `clock_`, which is declared before it and so is built first.
SharingChanges::SharingChanges(Band& band, Path scratch)
    : band_(band), scratch_(std::move(scratch)), engine_({.program_folder = band.ada->places.program_folder}, clock_) {}

Result<> SharingChanges::prepare() {
    ++round_;
    TRY_ASSIGN(const auto set, band_.set_of(*band_.ada));
    TRY_ASSIGN(changed_, change_samples(set));
    TRY(add_track(set, formatted("Shared {}", round_)));

    // Hashed after the track is added, as the hash has to match the bytes that go up.
    TRY_ASSIGN(const auto hash, collab::sha256_file(set));
    changed_.push_back({.path = set, .sha256 = hash.sha256, .size = hash.size});
    // Flushes the new files now, so that writing them back does not burden a measured run.
    TRY(run_tool("sync"));
    return {};
}

Result<> SharingChanges::share() {
    return bench::share(*band_.ada, band_.project_id);
}

Result<> SharingChanges::check() const {
    TRY_ASSIGN(const auto project, collab::require_project(band_.ada->collab, band_.project_id));
    if (!collab::file_holds(collab::layout::base_set(project.folder), changed_.back().sha256)) {
        return fail("the shared version is not the set that was saved");
    }
    return {};
}

Result<> SharingChanges::share_least() {
    // `--fail` turns an HTTP error into a non-zero exit, which `run_tool` reports. Each `-T` pairs
    // with the URL after it, so 20 samples and the set make 21 uploads by one curl process.
    std::vector<std::string> curl{"--silent", "--fail", "--noproxy", "*"};
    for (const auto& file : changed_) {
        curl.insert(curl.end(), {"-T", to_text(file.path), band_.service.content_url(band_.project_id, file.sha256)});
    }
    TRY(run_tool("curl", curl));

    TRY_ASSIGN(const auto project, collab::require_project(band_.ada->collab, band_.project_id));
    const auto& folder = project.folder;
    const auto base = collab::layout::base_set(folder);
    const auto packed = collab::join_rel(folder, collab::layout::draft_files("least").packed);
    const auto manifest = scratch_ / "manifest.json";
    TRY_ASSIGN(const auto pack, engine::engine_pack(engine_, changed_.back().path, folder, packed,
                                                    collab::layout::base_manifest(folder)));
    TRY(engine::engine_fingerprint(engine_, packed));
    TRY(collab::write_record(manifest, pack.manifest));
    TRY(engine::engine_machine_check(engine_, manifest));
    TRY(engine::engine_diff(engine_, base, packed));
    TRY(engine::engine_fingerprint(engine_, base));
    TRY(engine::engine_diff(engine_, base, packed));
    // Leaves no draft behind for the next round.
    return plainly(os::remove_file(packed));
}

}  // namespace tessolar::bench
