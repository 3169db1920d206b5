#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/signal.h"
#include "base/stamps.h"
#include "base/threads.h"
#include "desktop/events.h"
#include "desktop/tray_texts.h"
#include "engine/engine.h"
#include "link/live_link.h"
#include "os/places.h"
#include "service/client.h"
#include "settings/store.h"

namespace tessolar::collab {

/// What drafts ask of live work, which stands on them. Set before any thread runs; both are called with the
/// project's lock held.
struct LiveWorkHooks {
    /// Whether the set's newest save is the one that sharing a sound made for itself.
    std::function<bool(const Path& set)> sound_in_preparation = [](const Path&) { return false; };
    /// A save of the project's set has been packed, with this fingerprint.
    std::function<void(const Path& folder, std::string_view project_id, std::string_view fp)> note_live_work_save =
        [](const Path&, std::string_view, std::string_view) {};
};

/// What the collaboration flows of one computer work with, and the little state that they share.
///
/// A project's lock comes before every other lock. The others here are held only for a moment.
struct Collab {
    const os::Places& places;
    Clock& clock;
    Threads& threads;
    settings::Store& settings;
    service::Access service;
    engine::Engine& engine;
    link::LiveLink& link;
    desktop::Events& events;
    desktop::TrayTexts& tray;

    LiveWorkHooks live_work{};

    Stamps stamps{clock};
    Guarded<std::map<std::string, std::mutex, std::less<>>> project_locks{};
    /// Around every read and change of the project list.
    std::mutex projects_list_lock{};
    /// How many saves Live has reported of each set, by `path_key`.
    Guarded<std::map<std::string, std::uint64_t>> save_generations{};
    Signal drafts_wake{};
};

/// Waits for the project's lock. Whatever changes a project holds it from start to end, uploads and engine included.
[[nodiscard]] std::unique_lock<std::mutex> project_lock(Collab& collab, std::string_view project_id);

/// A client for one operation, built from the sign-in as it is now.
Result<service::ApiClient> api_client(const Collab& collab);

/// The name for a new draft.
[[nodiscard]] std::string next_stamp(Collab& collab);
/// The name for something new in the project's `before-merge` folder: later than every name there, so that the
/// newest comes last by name even after the clock was set back between two runs.
[[nodiscard]] std::string next_stamp(Collab& collab, const Path& project_folder);

/// Makes the draft uploader look at the queues now.
void wake_drafts(Collab& collab);

}  // namespace tessolar::collab
