#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/path.h"
#include "desktop/events.h"
#include "json/value.h"
#include "live/records/status.h"

namespace tessolar::live {

/// Live work on one set of one project, through one load of that set in Live.
struct LiveSession {
    LiveSessionStatus view;
    Path set_path;
    std::string since;              ///< When it was joined, as a time text.
    std::uint64_t generation = 0;   ///< Tells it from every other session of this run.
    std::uint64_t hello_count = 0;  ///< The link's, when it was joined.

    [[nodiscard]] bool belongs_to(std::string_view project_id) const { return view.project_id == project_id; }
    /// Whether the script is in the room, rather than on its way there or in trouble.
    [[nodiscard]] bool is_live() const { return view.state == "live"; }
    /// Whether the room lists nobody but the user.
    [[nodiscard]] bool is_alone() const;
};

/// What the overlay needs of a session. All of it comes from the script, and much from other computers.
struct OverlayView {
    json::Array peers;
    std::optional<json::Value> me;
    std::optional<std::string> following;
};

/// The one live-work session of this computer, when there is one. Callable from any thread; reading never waits for
/// more than a copy.
class CurrentSession {
public:
    explicit CurrentSession(desktop::Events& events) : events_(events) {}

    [[nodiscard]] std::optional<LiveSession> get() const { return live_session_.copy(); }

    /// The project's session, in whatever state.
    [[nodiscard]] std::optional<LiveSessionStatus> live_session_view(std::string_view project_id) const;
    /// What the project's session lists for the track.
    [[nodiscard]] std::optional<json::Value> session_sound_entry(std::string_view project_id,
                                                                 std::string_view track) const;
    /// Whether joining again would change nothing.
    [[nodiscard]] bool is_in_live_work(std::string_view project_id, const Path& set, std::uint64_t hello_count) const;

    // These two answer only while the session is live.
    [[nodiscard]] std::optional<Path> live_set_path_for(std::string_view project_id) const;
    [[nodiscard]] std::optional<OverlayView> overlay_session_view() const;

    /// The right to change the session. One exists at a time, so that the script and the web application hear of
    /// changes in the order in which they were made. The link's thread waits for it: its holder must not wait for an
    /// answer from Live, for the network or for a project's lock.
    class [[nodiscard]] Change {
    public:
        [[nodiscard]] std::optional<LiveSession> session() const { return owner_.get(); }
        [[nodiscard]] std::uint64_t next_session_generation() { return ++owner_.session_generation_; }

        void store(LiveSession session) { owner_.live_session_.set(std::move(session)); }
        std::optional<LiveSession> take() { return owner_.live_session_.exchange(std::nullopt); }

        /// Shows the view to the web application.
        void publish_live_session(const LiveSessionStatus& view);
        void store_and_publish(const LiveSession& session);

    private:
        friend CurrentSession;
        explicit Change(CurrentSession& owner) : owner_(owner), turn_(owner.changing_) {}

        CurrentSession& owner_;
        std::unique_lock<std::mutex> turn_;
    };
    Change change() { return Change(*this); }

private:
    desktop::Events& events_;
    std::mutex changing_;
    std::uint64_t session_generation_ = 0;  ///< Under `changing_`.
    Guarded<std::optional<LiveSession>> live_session_;
};

}  // namespace tessolar::live
