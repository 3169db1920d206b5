#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/drafts/save_notes.h"
#include "collab/project/layout.h"
#include "collab/project/outside.h"
#include "collab/records.h"
#include "os/file_mark.h"
#include "os/temporary.h"

/// Turns saves into drafts. Whoever packs holds the project's lock.
namespace tessolar::collab {

/// Whether the web application hears about the packing. A save is packed unasked, and so in silence.
enum class Progress : std::uint8_t { silent, shown };

/// Packs and queues the project's set if it differs from the newest draft. Answers whether a draft was made.
Result<bool> pack_draft(Collab& collab, const Path& folder, const State& state, Progress progress);

/// Packs a set into a new draft, without queueing it. None when its fingerprint is `previous_fp`.
Result<std::optional<Item>> snapshot_draft(Collab& collab, const Path& folder, const Path& set,
                                           const std::optional<std::string>& previous_fp);

/// A set packed in a new draft's place, for a flow that packs the set for a reason of its own and then drafts it.
struct PackedDraft {
    layout::DraftFiles files;
    /// Removed unless the draft is made.
    os::Temporary packed;
    Packing packing;
    /// The set as the packing found it.
    std::optional<os::FileMark> save;
};

/// The first half of `snapshot_draft`: packs `set` in a new draft's place, against the given base manifest.
Result<PackedDraft> pack_for_draft(Collab& collab, const Path& folder, const Path& set,
                                   const std::optional<Path>& base_manifest, SetAuthor author);

/// The second half: makes the draft of a set packed for it. None when its fingerprint is `previous_fp`.
Result<std::optional<Item>> finish_draft(Collab& collab, const Path& folder, const Path& set, PackedDraft draft,
                                         const std::optional<std::string>& previous_fp);

}  // namespace tessolar::collab
