/*
 * Gives a test fixture a real link listener on a thread of its own, whose hooks store their
 * arguments in members that the test reads from its own thread.
 */
#pragma once

#include <mutex>

#include "base/support/test_clock.h"
#include "desktop/support/recording_events.h"
#include "desktop/support/recording_opener.h"
#include "link/listener.h"
#include "link/support/peer_identity.h"

namespace tessolar::test {

/// A link that listens on a free port, with everything that it tells others recorded.
struct ListeningLink {
    struct Save {
        Path set;
        std::optional<json::Value> uids;
        std::optional<std::string> written_over;
    };

    // The thread starts in the body, when all members are built, because the hooks use some that
    // are declared after link. Port 0 lets the system choose a free one.
    ListeningLink() {
        threads.spawn("listener", [this] {
            const link::LinkHandlers handlers{
                .status_changed = [this] { ++status_changes; },
                .saved =
                    [this](const auto& set, const auto& uids, const auto& written_over) {
                        const std::scoped_lock pass(save_gate);
                        saves.add({set, uids, written_over});
                    },
                .session_state = [this](const auto& message) { passed_on.add(message); },
                .pointer = [this](const auto& message) { passed_on.add(message); },
            };
            link::run_live_link_listener(link, 0, handlers, identify_peer());
        });
    }
    // The threads must end first: link and saves are declared after threads and would otherwise be
    // destroyed while the listener still uses them.
    ~ListeningLink() { threads.stop_and_join(); }

    TestClock clock;
    Threads threads;
    RecordingEvents events;
    RecordingOpener opener;
    link::LiveLink link{clock, threads, events, opener};

    std::atomic<int> status_changes = 0;
    Recorded<Save> saves;
    /// While a test holds it, the save hook waits.
    std::mutex save_gate;
    // Session state and pointer messages share this list.
    Recorded<json::Value> passed_on;
};

}  // namespace tessolar::test
