#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/project/list.h"
#include "engine/manifest.h"

namespace tessolar::collab {

/// A set in the form in which versions hold it, and its description.
struct PackedSet {
    Path path;
    engine::Manifest manifest;
};

/// The newest uploaded draft.
struct DraftChanges {
    std::string draft_id;
    PackedSet set;
};

/// None when there is no draft, or it holds the same work as the base. Flush the drafts first.
Result<std::optional<DraftChanges>> changes_since_base(Collab& collab, const Project& project);

}  // namespace tessolar::collab
