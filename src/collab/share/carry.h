#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/project/list.h"
#include "collab/share/changes.h"
#include "engine/answers.h"
#include "json/value.h"
#include "service/client.h"

/// A set saved without one of its plug-ins can lose that plug-in's data. This finds such losses before they reach
/// main, and takes the data over from the newest version where the engine can.
namespace tessolar::collab {

struct LossReport {
    std::vector<engine::Lost> lost;
    /// The newest version's set.
    Path theirs;
    /// The plug-ins that this computer lacks.
    std::vector<engine::PluginMissing> absent;
};

struct CarryOutcome {
    PackedSet set;
    std::vector<engine::Lost> carried;
    std::vector<engine::Lost> lost;
    std::vector<json::Value> stale;
    /// With the data carried over, nothing tells the set from the newest version.
    bool same = false;
};

/// What `mine` would lose if it followed the version `head_id`. `stale` is the project's carried list.
Result<LossReport> check_losses(Collab& collab, service::ApiClient& client, const Project& project,
                                std::string_view head_id, const PackedSet& mine, std::span<const json::Value> stale);

/// Makes a copy of `mine` that has the newest version's data in it. None when nothing could be carried.
Result<std::optional<CarryOutcome>> carry_plugin_data(Collab& collab, const Path& folder, const PackedSet& mine,
                                                      const LossReport& report, std::span<const json::Value> stale);

/// The path of a version's set on this computer. The last one asked for is kept, and not fetched again.
Result<Path> download_set_for_compare(Collab& collab, service::ApiClient& client, std::string_view project_id,
                                      const Path& folder, std::string_view version_id);

}  // namespace tessolar::collab
