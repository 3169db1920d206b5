#pragma once

#include <mutex>

#include "collab/collab.h"
#include "live/autosave.h"
#include "live/session/session.h"
#include "live/sounds/preparation.h"
#include "live/sounds/state.h"
#include "os/window_system.h"

namespace tessolar::live {

/// What live work and shared sounds on one computer work with, and the state that they share.
///
/// Locks are taken in this order: a project's, one of the two below, a `CurrentSession::Change`, any other.
struct Live {
    /// Also has the drafts of `for_collab` consult it, so it is built before any thread runs.
    Live(collab::Collab& for_collab, os::WindowSystem& desktop_windows);

    collab::Collab& collab;
    os::WindowSystem& windows;
    link::LiveLink& link = collab.link;
    Clock& clock = collab.clock;

    CurrentSession session{collab.events};
    SoundState sounds;
    SoundPreparation preparation;
    Autosave autosave{link, collab.settings, windows, session, preparation};

    /// Around every change of a project's list of shared sounds.
    std::mutex sounds_file_lock;
    /// Around the fetching of a sound, since two fetches of one file would write to one place.
    std::mutex sound_fetch_lock;
};

}  // namespace tessolar::live
