#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "collab/records.h"

/// The records that merges leave in `before-merge`, one a merge, named by the stamp of the files that they keep. The
/// caller holds the project's lock.
namespace tessolar::collab {

struct MergeRecord {
    Path file;
    BeforeMerge record;

    /// The stamp that its kept files share.
    [[nodiscard]] std::string stamp() const;
};

/// The newest record that may still be undone: one whose merge the project is based on, or one whose undo was cut
/// off half way. Any other would put an old set over the work since, be it after an undo or after a share that moved
/// on. None when there is none.
Result<std::optional<MergeRecord>> newest_undoable_merge(const Path& folder, const State& state);

/// The newest record that is not marked undone, whatever the project is based on now. None when there is none.
Result<std::optional<MergeRecord>> newest_merge_record(const Path& folder);

/// From now on the record is never undone again. Fails rather than leave it looking undoable.
Result<> mark_undone(const MergeRecord& merge);

}  // namespace tessolar::collab
