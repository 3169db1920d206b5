/*
 * Keeps the current session in step with the script's reports and the user's choices. A report is
 * turned into a whole new view, completed with what `live.sounds` knows, then stored and published
 * through the session's `Change`. A report of "left" takes the session out instead and publishes a
 * last view. A request to follow only goes out to the script, and its effect comes back in a later
 * report.
 */
#include "live/session/steer.h"

#include "link/requests.h"
#include "live/session/leave.h"
#include "live/session/view.h"
#include "live/sounds/follow.h"

namespace tessolar::live {
namespace {

bool live_pointers_setting(const Live& live) {
    return live.collab.settings.load_settings().live_pointers;
}

}  // namespace

void apply_session_state(Live& live, const json::Value& report) {
    // The script says this of the old session when it is given a new one, which is the one that we hold by then.
    if (report["state"] == "left" && report["error"] == "replaced") return;

    auto change = live.session.change();
    auto session = change.session();
    if (!session) return;

    auto view = reported_view(session->view, report, live_pointers_setting(live));
    if (view.sounds) live.sounds.add_sound_fields(*view.sounds);
    if (view.state == "left") {
        // Taking the session out, recording its end and publishing all happen under the same
        // `change`, so a save being noted meanwhile cannot put the work back on record as going
        // on.
        change.take();
        record_live_work_end(live, *session);
        change.publish_live_session(view);
        return;
    }

    session->view = std::move(view);
    change.store_and_publish(*session);
    if (session->is_live() && session->view.sounds) {
        follow_shared_sounds(live, session->view.project_id, *session->view.sounds);
    }
}

Result<> send_follow(Live& live, std::string_view project_id, const std::optional<std::string>& peer) {
    if (!live.session.live_session_view(project_id)) return fail("You are not in live work.");
    return link::send_to_live(live.link, "follow", {{"peer", peer}});
}

Result<> set_pointers(Live& live, bool on) {
    // Stored first, so a failure leaves the view as it was. Without a session the setting still
    // counts, as the next report reads it.
    TRY(live.collab.settings.set_live_pointers(on));
    auto change = live.session.change();
    if (auto session = change.session()) {
        session->view.pointers = live_pointers_setting(live);
        change.store_and_publish(*session);
    }
    return {};
}

}  // namespace tessolar::live
