#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/drafts/save_notes.h"
#include "collab/records.h"

/// Turns saves into drafts. Whoever packs holds the project's lock.
namespace tessolar::collab {

/// Whether the web application hears about the packing. A save is packed unasked, and so in silence.
enum class Progress : std::uint8_t { silent, shown };

/// Packs and queues the project's set if it differs from the newest draft. Answers whether a draft was made.
Result<bool> pack_draft(Collab& collab, const Path& folder, const State& state, Progress progress);

/// Packs a set into a new draft, without queueing it. None when its fingerprint is `previous_fp`.
Result<std::optional<Item>> snapshot_draft(Collab& collab, const Path& folder, const Path& set,
                                           const std::optional<std::string>& previous_fp);

}  // namespace tessolar::collab
