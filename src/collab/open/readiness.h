#pragma once

#include <string>
#include <vector>

#include "base/path.h"
#include "collab/collab.h"
#include "engine/manifest.h"

namespace tessolar::collab {

/// What stands between this computer and playing a version, in sentences for the user.
struct Readiness {
    /// Always stop the opening.
    std::vector<std::string> blockers;
    /// Stop it until the user confirms.
    std::vector<std::string> warnings;
};

/// Compares this computer's Live, Packs and plug-ins with those that a version needs, whose manifest is in that file.
[[nodiscard]] Readiness check_readiness(Collab& collab, const engine::Live& saved_by, const Path& manifest);

}  // namespace tessolar::collab
