/*
 * Hooks this object into `collab`. The callbacks keep its address, so it must stay alive and in
 * place while `collab` can call them.
 */
#include "live/live.h"

#include "live/session/work_record.h"

namespace tessolar::live {

Live::Live(collab::Collab& for_collab, os::WindowSystem& desktop_windows)
    : collab(for_collab), windows(desktop_windows) {
    collab.live_work = {
        .sound_in_preparation = [this](const Path& set) { return preparation.sound_in_preparation(set); },
        .note_live_work_save = std::bind_front(note_live_work_save, std::ref(session)),
    };
}

}  // namespace tessolar::live
