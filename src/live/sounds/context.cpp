/*
 * Gives sound operations their project, folder and set, and shows their progress in the session's
 * view. A status goes into `live.sounds` first, and publishing then merges it into the sounds that
 * the view already has. The missing plug-ins are kept in `live.sounds` too.
 */
#include "live/sounds/context.h"

#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "engine/commands.h"

namespace tessolar::live {

Result<SoundContext> sound_context(Live& live, std::string_view project_id) {
    TRY_ASSIGN(auto project, collab::require_project(live.collab, project_id));
    auto set = live.session.live_set_path_for(project_id);
    if (!set) return fail("Start live work first.");
    return SoundContext{std::string(project_id), std::move(project.folder), *std::move(set)};
}

PluginNames plugin_missing_for_sound(Live& live, const Path& folder) {
    if (auto known = live.sounds.missing_plugins()) return *std::move(known);

    PluginNames names;
    if (const auto check = engine::engine_machine_check(live.collab.engine, collab::layout::base_manifest(folder))) {
        for (const auto& plugin : check->plugins_missing) names.push_back(plugin.name);
    }
    // Stored even when the check failed and the list is empty, so that later calls do not ask the
    // engine again.
    live.sounds.set_missing_plugins(names);
    return names;
}

void set_sound_state(Live& live, std::string_view track, std::string_view work) {
    live.sounds.set_status(track, {.state = std::string(work)});
    publish_sound_states(live);
}

Result<> finish_sound_work(Live& live, std::string_view track, Result<> outcome) {
    // Success resets the status, which also clears an earlier error. Failure keeps only the error.
    live.sounds.set_status(track, outcome ? SoundStatus{} : SoundStatus{.error = outcome.error()});
    publish_sound_states(live);
    return outcome;
}

void publish_sound_states(Live& live) {
    auto change = live.session.change();
    auto session = change.session();
    // Without sounds in the view nothing is published, but the status stays in `live.sounds` and
    // is merged in when a report brings sounds.
    if (!session || !session->view.sounds) return;
    live.sounds.add_sound_fields(*session->view.sounds);
    change.store_and_publish(*session);
}

}  // namespace tessolar::live
