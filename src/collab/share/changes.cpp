/*
 * Decides whether the newest uploaded draft differs from the base by comparing the fingerprint
 * stored in the state with one that the engine takes of the base set.
 */
#include "collab/share/changes.h"

#include "collab/project/layout.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "engine/answers.h"
#include "engine/commands.h"

namespace tessolar::collab {

Result<std::optional<DraftChanges>> changes_since_base(Collab& collab, const Project& project) {
    const auto& [folder, state] = project;
    // One missing field is enough to answer none, since the id and both paths are dereferenced
    // below.
    if (!state.last_draft_id || !state.last_draft_packed || !state.last_draft_manifest) return std::nullopt;

    TRY_ASSIGN(auto manifest, read_record<engine::Manifest>(join_rel(folder, *state.last_draft_manifest)));
    TRY_ASSIGN(const auto base, engine_fingerprint(collab.engine, layout::base_set(folder)));
    if (engine::same_work(state.last_draft_fp, base.set_fp)) return std::nullopt;

    return DraftChanges{*state.last_draft_id, {join_rel(folder, *state.last_draft_packed), std::move(manifest)}};
}

}  // namespace tessolar::collab
