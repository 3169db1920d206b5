#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "live/live.h"

namespace tessolar::live {

enum class TellScript : bool { no, yes };

/// Ends the session, if there is one. `reason` is shown as its error; the user's own leaving has none.
void leave_live_session(Live& live, CurrentSession::Change& change, std::optional<std::string> reason, TellScript tell);

/// The user leaves. It is no error that the project is not in live work.
void leave_if_project(Live& live, std::string_view project_id);

/// Ends the session when Live has closed, has loaded a set anew, or shows another one.
void end_session_on_link_change(Live& live);

/// The program is quitting: the session ends, and so does the live work on record, without a version, which the next
/// join can then follow.
void end_live_work_at_quit(Live& live);

/// For a session that has just been taken out: if it was live, has the set saved and made a version.
void record_live_work_end(Live& live, const LiveSession& session);

}  // namespace tessolar::live
