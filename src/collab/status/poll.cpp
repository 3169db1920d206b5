/*
 * Compares, for each project with a readable state, the service's head version with the one the
 * local state is based on, and emits the answer as an event. The same comparison picks the tray's
 * single line, set once the round is through. Rounds repeat on a spawned thread that holds
 * `collab` by reference, so `collab` must outlive it.
 */
#include "collab/status/poll.h"

#include <optional>
#include <string>
#include <utility>

#include "collab/project/list.h"
#include "collab/project/names.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

constexpr Duration status_poll_period = 30s;

/// Answers whether the project is behind. One that the service does not answer about is passed over in silence.
bool publish_status(Collab& collab, service::ApiClient& client, const std::string& project_id, const State& state) {
    auto status = service::api_get_status(client, project_id);
    if (!status) return false;

    // Ids are only compared for difference, and a project without a head is never behind.
    const bool behind = status->head && status->head->id != state.base_version_id;
    collab.events.emit("collab://status", json::Value(json::Object{{"projectId", project_id},
                                                                   {"baseVersionId", state.base_version_id},
                                                                   {"baseNumber", state.base_number},
                                                                   {"behind", behind},
                                                                   {"status", std::move(status->value)}}));
    return behind;
}

}  // namespace

void poll_status(Collab& collab) {
    auto client = api_client(collab);
    if (!client) return;

    const auto open_set = link::live_set_path(collab.link);
    std::optional<std::string> tray_line;
    for (const auto& project : read_projects(collab)) {
        const auto state = read_state(project.folder);
        if (!state) continue;
        const bool behind = publish_status(collab, *client, project.project_id, *state);
        if (behind && !tray_line && open_set && lies_inside(project.folder, *open_set)) {
            tray_line = formatted("New version in {}: Get changes in the panel.", state->project_name);
        }
    }
    // Set even when empty, so an earlier round's line does not linger; a round without a client
    // leaves the tray untouched.
    collab.tray.set_tray_collab_status(std::move(tray_line));
}

void start_status_poll(Collab& collab) {
    collab.threads.spawn("status poll", [&collab] {
        // The first step finds `is_due` false and only returns the 30 s wait; every later one
        // polls.
        run_steps(collab.clock, [&collab, is_due = false]() mutable {
            if (std::exchange(is_due, true)) poll_status(collab);
            return status_poll_period;
        });
    });
}

}  // namespace tessolar::collab
