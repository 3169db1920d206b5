/*
 * Compares a packed set with the base and the newest version to find plug-in data that would be
 * lost, and writes a copy of the set with that data put back where the engine can. check_losses
 * has to come first: its report holds the path of the newest version's set and the absent
 * plug-ins, and carry_plugin_data works from these without finding them again.
 */
#include "collab/share/carry.h"

#include <algorithm>

#include "base/identifier.h"
#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/transfer/hash_cache.h"
#include "collab/versions/fetch.h"
#include "engine/commands.h"
#include "json/read.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::collab {
namespace {

using PluginsMissing = std::vector<engine::PluginMissing>;

/// What the computer lacked when the draft was packed; failing that, what it lacks now.
Result<PluginsMissing> absent_plugins(Collab& collab, const Project& project, const engine::Manifest& manifest) {
    if (const auto computer = manifest.extra.find("computer"); computer != manifest.extra.end()) {
        // A record that cannot be parsed counts as none, and the engine then checks this computer
        // against the newest draft's manifest.
        if (auto recorded = json::from_value<PluginsMissing>(computer->second["missing"])) return recorded;
    }
    const auto& manifest_file = project.state.last_draft_manifest;
    if (!manifest_file) return fail("Tessolar could not check this set.");
    TRY_ASSIGN(auto check, engine_machine_check(collab.engine, join_rel(project.folder, *manifest_file)));
    return std::move(check.plugins_missing);
}

Result<Path> set_of_version(Collab& collab, service::ApiClient& client, const Project& project,
                            std::string_view version_id) {
    // The base's set is already in the project folder, so nothing is downloaded while main is
    // still at the base.
    if (version_id == project.state.base_version_id) return layout::base_set(project.folder);
    return download_set_for_compare(collab, client, project.state.project_id, project.folder, version_id);
}

Result<engine::Manifest> manifest_after_carry(engine::Manifest manifest, const Path& set,
                                              const engine::Carried& answer) {
    // The carried copy is a new file, so the draft's hash and size no longer describe it. The
    // upload and the version's body go by these fields.
    TRY_ASSIGN(auto hash, sha256_file(set));
    manifest.set.sha256 = std::move(hash.sha256);
    manifest.set.size = hash.size;
    if (!answer.tracks.empty()) manifest.tracks = answer.tracks;

    for (const auto& item : answer.carried) {
        if (item.what != "device") continue;
        json::Value plugin = json::Object{{"format", item.format}, {"name", item.device}};
        // Two carried devices of one plug-in give equal objects, so the second is not added.
        if (std::ranges::count(manifest.plugins, plugin) == 0) manifest.plugins.push_back(std::move(plugin));
    }
    return manifest;
}

Result<bool> hold_same_work(Collab& collab, const Path& one, const Path& other) {
    TRY_ASSIGN(const auto first, engine_fingerprint(collab.engine, one));
    TRY_ASSIGN(const auto second, engine_fingerprint(collab.engine, other));
    return first == second;
}

// Reports nothing: when the folder cannot be listed, for example because it was not made yet, the
// download that follows goes ahead all the same.
void discard_compare_sets(const Path& folder) {
    const auto entries = os::list_folder(layout::merges_dir(folder));
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (layout::is_compare_file_name(entry.name)) os::discard(entry.path);
    }
}

}  // namespace

Result<LossReport> check_losses(Collab& collab, service::ApiClient& client, const Project& project,
                                std::string_view head_id, const PackedSet& mine, std::span<const json::Value> stale) {
    const auto& folder = project.folder;
    LossReport report;
    TRY_ASSIGN(report.absent, absent_plugins(collab, project, mine.manifest));
    TRY_ASSIGN(report.theirs, set_of_version(collab, client, project, head_id));

    const engine::Sides sides{.base = layout::base_set(folder), .mine = mine.path, .theirs = report.theirs};
    const engine::PluginLists lists{.absent = report.absent, .stale = stale, .folder = layout::merges_dir(folder)};
    TRY_ASSIGN(auto losses, engine_losses(collab.engine, sides, lists));
    report.lost = std::move(losses.lost);
    return report;
}

Result<std::optional<CarryOutcome>> carry_plugin_data(Collab& collab, const Path& folder, const PackedSet& mine,
                                                      const LossReport& report, std::span<const json::Value> stale) {
    const engine::Sides sides{.base = layout::base_set(folder), .mine = mine.path, .theirs = report.theirs};
    const engine::PluginLists lists{.absent = report.absent, .stale = stale, .folder = layout::merges_dir(folder)};
    const auto out = layout::carried_set(folder);

    if (const auto made = os::create_folders(lists.folder); !made) return fail(made.error().text);
    TRY_ASSIGN(auto answer, engine_carry(collab.engine, sides, out, lists));
    // With nothing carried the written copy is of no use, and the caller stays with its own set
    // and the losses in the report.
    if (answer.carried.empty()) return std::nullopt;

    TRY_ASSIGN(auto manifest, manifest_after_carry(mine.manifest, out, answer));
    // While something is still lost the copy cannot count as the newest version's work, so the two
    // fingerprints are taken only when nothing is.
    TRY_ASSIGN(const bool same, answer.lost.empty() ? hold_same_work(collab, out, report.theirs) : Result<bool>(false));
    return CarryOutcome{.set = {out, std::move(manifest)},
                        .carried = std::move(answer.carried),
                        .lost = std::move(answer.lost),
                        .stale = std::move(answer.stale),
                        .same = same};
}

Result<Path> download_set_for_compare(Collab& collab, service::ApiClient& client, std::string_view project_id,
                                      const Path& folder, std::string_view version_id) {
    // The id becomes part of a file name, so it is checked first.
    TRY(check_id(version_id));
    auto target = layout::compare_set(folder, version_id);
    // The version id is in the path, so a file found there belongs to that version. Asking for
    // version B after A discards A's file and downloads B; asking for B again returns here.
    if (os::is_file(target)) return target;

    discard_compare_sets(folder);
    TRY(download_set(collab, client, project_id, version_id, target));
    return target;
}

}  // namespace tessolar::collab
