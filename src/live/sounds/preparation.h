#pragma once

#include <atomic>

#include "base/path.h"
#include "link/own_writes.h"

namespace tessolar::live {

/// To share a sound we freeze its track and save the set, neither of which is the user's work. This tells automatic
/// saving and the drafts to keep out of it. Callable from any thread.
class SoundPreparation {
public:
    /// False when another sound is being prepared.
    [[nodiscard]] bool begin() { return !sound_share_busy_.exchange(true); }
    void end() { sound_share_busy_ = false; }
    [[nodiscard]] bool is_busy() const { return sound_share_busy_; }

    /// Notes that the set's file, as it is now, holds a track that we froze.
    void note_frozen_save(const Path& set) { frozen_saves_.record(set); }
    /// Whether the file is still that save.
    [[nodiscard]] bool sound_in_preparation(const Path& set) const { return frozen_saves_.holds(set); }

private:
    std::atomic<bool> sound_share_busy_ = false;
    link::OwnWrites frozen_saves_;
};

}  // namespace tessolar::live
