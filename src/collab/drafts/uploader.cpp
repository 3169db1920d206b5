/*
 * Uploads the drafts of the projects whose pause is over, then tells `run_steps` how long it may
 * sleep. Success and a refusal both forget a project's failures, while a passing failure raises
 * its count and so sets the next pause. The counts live in memory on the one thread that
 * `start_draft_uploader` spawns, so a restart begins again without pauses.
 */
#include "collab/drafts/uploader.h"

#include <algorithm>
#include <array>

#include "collab/drafts/queue.h"
#include "collab/drafts/upload.h"
#include "collab/events.h"
#include "collab/project/list.h"

namespace tessolar::collab {
namespace {

constexpr Duration draft_idle_wait = 600s;
/// After the first failure in a row, the second, the third, and any later one.
constexpr std::array<Duration, 4> draft_retry_delays{5s, 30s, 120s, 600s};

/// A queue that cannot be read just now may hold drafts too.
bool may_hold_drafts(const Path& folder) {
    const auto queue = load_queue(folder);
    return !queue || !queue->items.empty();
}

bool is_stopped(const Path& folder) {
    return read_queue(folder).stopped.has_value();
}

}  // namespace

Duration DraftUploader::step() {
    auto wait = draft_idle_wait;
    auto client = api_client(collab_);
    // Without a client nothing is tried and no failure is counted.
    if (!client) return wait;

    for (const auto& project : read_projects(collab_)) {
        if (project.read_only || !may_hold_drafts(project.folder)) continue;
        if (time_until_retry(project.project_id) == 0s) upload(*client, project);
        // Asked again after the upload, as a failure just now has set a new pause: 5 s after the
        // first one, instead of the idle 600 s.
        if (failures_.contains(project.project_id)) wait = std::min(wait, time_until_retry(project.project_id));
    }
    return wait;
}

void DraftUploader::upload(service::ApiClient& client, const Entry& project) {
    const auto lock = project_lock(collab_, project.project_id);
    // Read before the upload, which may stop the queue itself. A queue that was stopped already
    // gives its old refusal again, which must not be told twice.
    const bool was_stopped = is_stopped(project.folder);
    const auto uploaded = upload_drafts(collab_, client, project.folder);

    if (!uploaded && !is_stopped(project.folder)) {
        auto& failures = failures_[project.project_id];
        failures = {.count = failures.count + 1, .latest = collab_.clock.steady_now()};
        return;
    }
    failures_.erase(project.project_id);
    if (!uploaded && !was_stopped) emit_collab_error(collab_, project.project_id, "draft_refused", uploaded.error());
}

Duration DraftUploader::time_until_retry(const std::string& project_id) const {
    const auto found = failures_.find(project_id);
    if (found == failures_.end()) return 0s;
    const auto& [count, latest] = found->second;
    // An entry is made by a failure, so the count is at least 1. A second failure takes index 1,
    // 30 s; a seventh is held to index 3, 600 s.
    const auto delay = draft_retry_delays.at(std::min(count, draft_retry_delays.size()) - 1);
    return std::max<Duration>(delay - collab_.clock.since(latest), 0s);
}

void start_draft_uploader(Collab& collab) {
    collab.threads.spawn("draft upload", [&collab] {
        DraftUploader uploader(collab);
        run_steps(collab.clock, [&] { return uploader.step(); }, &collab.drafts_wake);
    });
}

}  // namespace tessolar::collab
