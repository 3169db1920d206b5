/*
 * Turns live work that has ended into a version, without the user. It waits for Live's last save,
 * gives up if the user is back in the project's live work, asks the service whether sharing
 * directly is allowed, and then shares. Waiting is cut short when the thread is to stop.
 */
#include "live/session/save_version.h"

#include "base/diagnostics.h"
#include "collab/project/list.h"
#include "collab/share/share.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

constexpr Duration time_to_rejoin = 15s;
constexpr int most_seconds_for_keys = 120;
constexpr Duration time_to_write = 4s;

/// False when the thread is to stop.
bool wait_for_last_save(Live& live) {
    const auto is_awaited = [&] { return live.autosave.is_save_pending() && link::is_connected(live.link); };
    if (!live.clock.sleep_for(time_to_rejoin)) return false;
    if (!is_awaited()) return true;

    // Ends early once the save is no longer pending or Live is gone. With the waits before and
    // after, the whole takes at most about 15 + 120 + 4 = 139 seconds.
    for (int waited = 0; waited < most_seconds_for_keys && is_awaited(); ++waited) {
        if (!live.clock.sleep_for(1s)) return false;
    }
    return live.clock.sleep_for(time_to_write);
}

Result<> share_if_allowed(Live& live, const EndedWork& work) {
    const auto project = collab::load_project(live.collab, work.project_id);
    // A project that cannot be loaded has nothing to share, which is not logged as a failure.
    if (!project) return {};
    TRY_ASSIGN(auto client, collab::api_client(live.collab));
    TRY_ASSIGN(const auto status, service::get_status(client, work.project_id));
    if (!may_share_directly(status, project->state)) return {};

    TRY(collab::share_version(live.collab, work.project_id, automatic_version_note, /*in_live_work=*/true,
                              collab::KeepOutside{work.since, work.ended}));
    return {};
}

}  // namespace

bool may_share_directly(const service::ProjectStatus& status, const collab::State& state) {
    return status.value["reviewFlow"] != true && !collab::is_read_only(state);
}

void save_live_work_version(Live& live, const EndedWork& work) {
    // The session is looked up after the wait, because the user may have joined during it. One
    // that is still joining counts too.
    if (!wait_for_last_save(live) || live.session.live_session_view(work.project_id)) return;
    if (const auto shared = share_if_allowed(live, work); !shared) {
        diagnose("[live] could not save the live work as a version: {}", shared.error());
    }
}

}  // namespace tessolar::live
