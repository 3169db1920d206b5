/*
 * Takes the user into a project's live session. `join_live_work` does the slow part first: it gets
 * the pass, the room's state and the set's fingerprint, and settles which version to start from.
 * Only then does `begin_session` claim the right to change the session, look at Live again, end
 * the session before, message the script and store the new session. When the user has to choose
 * first, the question is returned and no session is touched.
 */
#include "live/session/join.h"

#include "base/stamps.h"
#include "link/requests.h"
#include "live/check.h"
#include "live/session/leave.h"
#include "live/session/relay.h"
#include "live/session/view.h"
#include "service/operations.h"

namespace tessolar::live {
namespace {

Result<> require_set_in_live(const link::LinkStatus& live, const Path& set) {
    if (!shows_set(live, set)) return fail("Open {} in Live first.", set.stem());
    return {};
}

/// Live works on the set that it holds in memory. One that we wrote over since it was loaded would go into the room
/// under the ids of the new one.
Result<> require_set_loaded(const link::LiveLink& link, const Path& set) {
    if (link::holds_replaced_set(link)) return fail("Open {} in Live to continue.", set.stem());
    return {};
}

// The version id is always given, but `seq` is null while the room has no epoch.
json::Object build_session_message(const Joining& joining, std::string_view version_id, json::Value uids) {
    const auto& pass = joining.pass;
    const auto& epoch = joining.room.epoch;
    return {
        {"relay", pass.url},
        {"room", pass.room},
        {"pass", pass.pass},
        {"peer", pass.peer},
        {"name", pass.name},
        {"role", pass.role},
        {"full", true},
        {"epoch", json::Object{{"versionId", version_id}, {"seq", epoch ? json::Value(epoch->seq) : nullptr}}},
        {"uids", std::move(uids)},
    };
}

Result<> begin_session(Live& live, const Joining& joining, std::string_view version_id) {
    // Taken before the current session is touched, so an engine that gives no ids leaves that one
    // running.
    TRY_ASSIGN(auto uids, check_engine_for_live(joining.print));

    // Held until the function returns. The downloads and the project's lock belong before this
    // line, because the link's thread waits for whoever holds it.
    auto change = live.session.change();
    // Getting here can take minutes, and another set must never be sent into the project's room.
    const auto now = link::link_status(live.link);
    // Both checks run before the old session is left, so a refusal here keeps it going.
    TRY(require_set_in_live(now, joining.set));
    TRY(require_set_loaded(live.link, joining.set));
    // The script is not told of this end, because the `session` message below puts the new session
    // in place of the old one. If that message fails, the old session is over all the same and no
    // new one is stored.
    leave_live_session(live, change, "replaced", TellScript::no);
    live.sounds.reset_sound_state();

    // The script's first report waits for `change`, so it finds the session; a script that was not told leaves none.
    TRY(link::send_to_live(live.link, "session", build_session_message(joining, version_id, std::move(uids))));
    const LiveSession session{
        .view = joining_view(joining.project_id, joining.pass.role),
        .set_path = joining.set,
        .since = format_utc_timestamp(live.clock.now()),
        .generation = change.next_session_generation(),
        .hello_count = now.hello_count,
    };
    // Must come before the renewal starts, whose loop ends at once when it finds no session of
    // this generation.
    change.store_and_publish(session);
    start_relay_pass_renewal(live, joining.project_id, session.generation);
    return {};
}

json::Value question_for_user(const NeedsSwitch& question) {
    return json::Object{{"needsSwitch", json::Object{
                                            {"number", question.number},
                                            {"lost", question.lost},
                                            {"canKeep", question.can_keep},
                                            {"copies", question.copies},
                                        }}};
}

}  // namespace

Result<json::Value> join_live_work(Live& live, std::string_view project_id, JoinChoice choice) {
    TRY_ASSIGN(const auto project, collab::require_project(live.collab, project_id));
    const Path set = collab::project_set(project.folder, project.state);
    const auto in_live = link::link_status(live.link);
    TRY(require_current_script(in_live));
    TRY(require_set_in_live(in_live, set));
    // Answered before a pass is requested, so joining twice costs the service nothing.
    if (live.session.is_in_live_work(project_id, set, in_live.hello_count)) {
        return json::Object{{"joined", true}, {"already", true}};
    }

    TRY_ASSIGN(auto client, collab::api_client(live.collab));
    TRY_ASSIGN(const auto pass, service::api_post_relay_pass(client, project_id));
    TRY_ASSIGN(const auto room, get_room_info(pass, live.collab.service.http));
    TRY_ASSIGN(const auto print, raw_fingerprint(live.collab.engine, set));
    // Not const, because settling may switch the project to another set. The checks and the ids in
    // `begin_session` are then those of the new set.
    Joining joining{live.collab, client, std::string(project_id), project, pass, room, set, print};

    TRY_ASSIGN(const auto settled, settle_start(joining, choice));
    if (const auto* const question = std::get_if<NeedsSwitch>(&settled)) return question_for_user(*question);
    const auto& start = std::get<Start>(settled);
    TRY(begin_session(live, joining, start.version_id));
    return json::Object{
        {"joined", true}, {"peers", joining.room.peers}, {"switched", start.switched}, {"copy", start.copy}};
}

}  // namespace tessolar::live
