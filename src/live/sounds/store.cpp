/*
 * Keeps a project's sound files under names made from their SHA-256 and extension, and reads and
 * writes the list of shared sounds. Because the name follows from the content, storing the same
 * audio again finds the copy that is there.
 */
#include "live/sounds/store.h"

#include "base/text.h"
#include "collab/project/layout.h"
#include "collab/project/record_file.h"
#include "collab/transfer/hash_cache.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

bool is_audio_extension(std::string_view extension) {
    return extension == "wav" || extension == "aif" || extension == "aiff" || extension == "flac";
}

}  // namespace

// A SHA-256 is 64 hexadecimal digits, here in lower case only. With the fixed extensions this
// keeps separators and dots out of the path that sound_file_path builds.
bool is_sound_file(const SoundFile& file) {
    const bool is_hash = file.sha.size() == 64 && file.sha.find_first_not_of("0123456789abcdef") == std::string::npos;
    return is_hash && is_audio_extension(file.ext);
}

Path sound_file_path(const Path& folder, const SoundFile& file) {
    return collab::layout::sounds_dir(folder) / to_path(file.sha + "." + file.ext);
}

bool has_sound_file(const Path& folder, const SoundFile& file) {
    const auto stored = os::file_info(sound_file_path(folder, file));
    return stored && stored->size == file.size;
}

Result<SoundFile> store_sound_file(const Path& folder, const Path& audio) {
    // "Take 1.AIF" gives "aif", the form that is_audio_extension and the stored name expect.
    const std::string extension = to_ascii_lower(trim_start(to_text(audio.extension()), "."));
    if (!is_audio_extension(extension))
        return fail("Ableton froze this track to a kind of file Tessolar cannot share.");

    TRY_ASSIGN(const auto content, collab::sha256_file(audio));
    SoundFile file{.sha = content.sha256, .size = content.size, .ext = extension};
    // A stored file of another size counts as absent and is written again.
    if (!has_sound_file(folder, file)) TRY(os::write_file_atomic(audio, sound_file_path(folder, file)));
    return file;
}

Result<SharedMap> load_shared_sounds(const Path& folder) {
    return collab::find_record_or_empty<SharedMap>(collab::layout::sounds_file(folder));
}

Result<SharedMap> read_shared_sounds_to_change(const Path& folder) {
    return collab::record_to_change<SharedMap>(collab::layout::sounds_file(folder));
}

// The whole list is replaced, so share.cpp holds sounds_file_lock from the read to this write.
// Otherwise two changes at once could each drop the other's record.
Result<> write_sounds_file(const Path& folder, const SharedMap& sounds) {
    return collab::write_record(collab::layout::sounds_file(folder), sounds);
}

}  // namespace tessolar::live
