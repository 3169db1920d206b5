/*
 * Answers questions about the one live session and sends its view to the web application. Readers
 * work on copies, so an answer is true for the moment of the call and the session may end right
 * after it. Changes go through `Change`, which stores a session before it publishes the view.
 */
#include "live/session/session.h"

#include <algorithm>

namespace tessolar::live {

bool LiveSession::is_alone() const {
    const json::Value* const me = view.me ? view.me->find("peer") : nullptr;
    // An empty room counts as alone. If the user's peer is 7, a list of 7 and 7 is alone, and one
    // of 7 and 9 is not. While the user's own peer is unknown, an entry that names a peer counts
    // as somebody else.
    return std::ranges::all_of(view.peers, [me](const json::Value& entry) {
        const json::Value* const peer = entry.find("peer");
        return me == nullptr ? peer == nullptr : peer != nullptr && *peer == *me;
    });
}

std::optional<LiveSessionStatus> CurrentSession::live_session_view(std::string_view project_id) const {
    auto session = get();
    if (!session || !session->belongs_to(project_id)) return std::nullopt;
    // Moving is fine here, as `session` is this function's own copy and not the stored one.
    return std::move(session->view);
}

std::optional<json::Value> CurrentSession::session_sound_entry(std::string_view project_id,
                                                               std::string_view track) const {
    const auto view = live_session_view(project_id);
    if (!view || !view->sounds) return std::nullopt;
    for (const auto& entry : *view->sounds) {
        if (entry["track"] == track) return entry;
    }
    return std::nullopt;
}

bool CurrentSession::is_in_live_work(std::string_view project_id, const Path& set, std::uint64_t hello_count) const {
    const auto session = get();
    // The same file loaded again has another count and needs a new join. So does a session in
    // trouble, which is neither live nor joining.
    return session && session->belongs_to(project_id) && same_path(session->set_path, set) &&
           session->hello_count == hello_count && (session->is_live() || session->view.state == "joining");
}

std::optional<Path> CurrentSession::live_set_path_for(std::string_view project_id) const {
    const auto session = get();
    if (!session || !session->belongs_to(project_id) || !session->is_live()) return std::nullopt;
    return session->set_path;
}

std::optional<OverlayView> CurrentSession::overlay_session_view() const {
    // Reads under the lock instead of through `get()`, so that only these three fields are copied
    // and not the whole session.
    const auto locked = live_session_.lock();
    const auto& session = *locked;
    if (!session || !session->is_live()) return std::nullopt;
    return OverlayView{session->view.peers, session->view.me, session->view.following};
}

void CurrentSession::Change::publish_live_session(const LiveSessionStatus& view) {
    owner_.events_.emit("collab://live-session", view);
}

void CurrentSession::Change::store_and_publish(const LiveSession& session) {
    // Stored first, so that whoever asks on hearing the event finds this session.
    store(session);
    publish_live_session(session.view);
}

}  // namespace tessolar::live
