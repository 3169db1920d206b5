/*
 * Ends the live session when the user leaves, the link changes, another session takes over or the
 * program quits. The session is taken out under `Change` first; after that the script may be told,
 * the work recorded and the last view published. Work that was live also gets a version, made on a
 * thread of its own. At quit the end is only noted, with no version and nothing published.
 */
#include "live/session/leave.h"

#include "base/stamps.h"
#include "link/requests.h"
#include "live/check.h"
#include "live/session/save_version.h"
#include "live/session/view.h"
#include "live/session/work_record.h"

namespace tessolar::live {

void leave_live_session(Live& live, CurrentSession::Change& change, std::optional<std::string> reason,
                        TellScript tell) {
    // Taking it empties the store, so a second call finds nothing and records no work twice.
    const auto session = change.take();
    if (!session) return;
    if (tell == TellScript::yes) std::ignore = link::send_to_live(live.link, "session_end");
    record_live_work_end(live, *session);
    change.publish_live_session(left_view(session->view, std::move(reason)));
}

void leave_if_project(Live& live, std::string_view project_id) {
    auto change = live.session.change();
    // Asked while `change` is held, so that no other session can take its place between the
    // question and the leaving.
    if (live.session.live_session_view(project_id)) leave_live_session(live, change, std::nullopt, TellScript::yes);
}

void end_session_on_link_change(Live& live) {
    auto change = live.session.change();
    const auto session = change.session();
    if (!session) return;

    const auto now = link::link_status(live.link);
    // The first case that fits gives the reason. A session joined at count 3 ends as restarted
    // once the link counts 4, even if Live shows the same set again.
    if (!now.connected) {
        leave_live_session(live, change, "live_closed", TellScript::no);
    } else if (now.hello_count > session->hello_count) {
        leave_live_session(live, change, "live_restarted", TellScript::yes);
    } else if (!shows_set(now, session->set_path)) {
        leave_live_session(live, change, "set_changed", TellScript::yes);
    }
}

void end_live_work_at_quit(Live& live) {
    auto change = live.session.change();
    const auto session = change.take();
    if (!session) return;
    std::ignore = link::send_to_live(live.link, "session_end");
    if (session->is_live()) note_live_work_end(*session, format_utc_timestamp(live.clock.now()));
}

void record_live_work_end(Live& live, const LiveSession& session) {
    // A session that was still joining, or in trouble, has no live work to record.
    if (!session.is_live()) return;

    const EndedWork work{session.view.project_id, session.since, format_utc_timestamp(live.clock.now())};
    note_live_work_end(session, work.ended);
    if (link::is_connected(live.link)) live.autosave.set_pending_live_save(session.set_path);
    // `work` is copied into the thread, since the session it came from is gone by the time the
    // version is made.
    live.collab.threads.spawn("live work version", [&live, work] { save_live_work_version(live, work); });
}

}  // namespace tessolar::live
