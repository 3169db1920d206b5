#pragma once

// A project's sounds on the disk: each audio file once, named by its content, and the list of those that this
// computer shares.

#include "base/path.h"
#include "base/result.h"
#include "live/records/sounds.h"

namespace tessolar::live {

/// Whether it is a kind of audio that is shared, under a name that is safe: other computers choose these.
[[nodiscard]] bool is_sound_file(const SoundFile& file);

[[nodiscard]] Path sound_file_path(const Path& folder, const SoundFile& file);

/// Judged by its size: the content was checked when it was put there.
[[nodiscard]] bool has_sound_file(const Path& folder, const SoundFile& file);

/// Copies audio into the project's sounds, unless it is there.
Result<SoundFile> store_sound_file(const Path& folder, const Path& audio);

/// Empty when the list is missing or damaged; fails when it cannot be read just now.
Result<SharedMap> load_shared_sounds(const Path& folder);
/// For a change of the list, which is then written whole. One that is missing starts afresh, and so does a damaged one
/// once it is set aside; one that is there but cannot be read just now fails, since writing it over would lose every
/// sound in it.
Result<SharedMap> read_shared_sounds_to_change(const Path& folder);
Result<> write_sounds_file(const Path& folder, const SharedMap& sounds);

}  // namespace tessolar::live
