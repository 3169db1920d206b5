#pragma once

#include <string>
#include <vector>

#include "collab/collab.h"
#include "engine/manifest.h"
#include "json/value.h"

namespace tessolar::collab {

/// What stands between this computer and playing a version, in sentences for the user.
struct Readiness {
    /// Always stop the opening.
    std::vector<std::string> blockers;
    /// Stop it until the user confirms.
    std::vector<std::string> warnings;
};

/// Compares this computer's Live, Packs and plug-ins with those that a version needs.
[[nodiscard]] Readiness check_readiness(Collab& collab, const engine::Live& saved_by, const json::Value& manifest);

}  // namespace tessolar::collab
