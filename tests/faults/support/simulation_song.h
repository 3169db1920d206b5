#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessolar::test::simulation {

/// The set that the band starts from, in the stand-in engine's text format. Every track has one clip line, which an
/// edit replaces.
inline constexpr std::string_view opening_song =
    "Live 12.1.5\n"
    "tempo 120\n"
    "track Drums\n"
    "  file Samples/kick.wav\n"
    "  clip four on the floor\n"
    "track Bass\n"
    "  clip root notes\n"
    "track Keys\n"
    "  clip chords\n"
    "track Lead\n"
    "  clip melody\n";

/// The names of the set's tracks, in order.
[[nodiscard]] std::vector<std::string> tracks_of(std::string_view song);

/// The song with the track's clip line, or the tempo when `track` is empty, set to `what`.
[[nodiscard]] std::string with_clip(std::string_view song, std::string_view track, std::string_view what);

/// The song with a new track at its end, holding one clip of the same name and, unless it is empty, a file given
/// relative to the set's folder. Files go onto new tracks only: a member who answered "mine" for a track to which
/// another had added a file would lack it, and the service lets only the owner remove files.
[[nodiscard]] std::string with_track(std::string_view song, std::string_view track, std::string_view file = {});

/// The song without the lines that do not change its meaning to the engine: blank lines and indentation.
[[nodiscard]] std::string meaning_of(std::string_view song);

}  // namespace tessolar::test::simulation
