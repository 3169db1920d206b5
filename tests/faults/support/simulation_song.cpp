/*
 * Reads and edits songs as lists of lines; an edit returns a new text and leaves its input alone.
 * A block runs from a line that starts with "track ", "return " or "scene " to the next such line,
 * which is how an edit finds the clip of one track. A track or clip that is missing throws, so an
 * edit that went nowhere cannot pass for a real one.
 */
#include "faults/support/simulation_song.h"

#include <stdexcept>

#include "base/format.h"
#include "base/text.h"

namespace tessolar::test::simulation {
namespace {

std::vector<std::string> lines_of(std::string_view song) {
    std::vector<std::string> lines;
    for (const auto line : split(song, '\n')) lines.emplace_back(line);
    // `joined` ends every line with a newline, so an empty last piece would come back as an extra
    // blank line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string song;
    for (const auto& line : lines) song += line + "\n";
    return song;
}

bool begins_block(std::string_view line) {
    return line.starts_with("track ") || line.starts_with("return ") || line.starts_with("scene ");
}

/// The index of the track's first line, which names it.
std::size_t track_line(const std::vector<std::string>& lines, std::string_view track) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n] == "track " + std::string(track)) return n;
    }
    throw std::runtime_error(formatted("the song has no track {}", track));
}

}  // namespace

std::vector<std::string> tracks_of(std::string_view song) {
    std::vector<std::string> tracks;
    for (const auto& line : lines_of(song)) {
        if (line.starts_with("track ")) tracks.push_back(line.substr(6));
    }
    return tracks;
}

std::string with_clip(std::string_view song, std::string_view track, std::string_view what) {
    auto lines = lines_of(song);
    if (track.empty()) {
        for (auto& line : lines) {
            if (line.starts_with("tempo ")) line = "tempo " + std::string(what);
        }
        return joined(lines);
    }
    // Stops at the next block, so a track without a clip throws instead of changing its
    // neighbour's.
    for (auto n = track_line(lines, track) + 1; n < lines.size() && !begins_block(lines[n]); ++n) {
        if (trim(lines[n], " ").starts_with("clip ")) {
            lines[n] = "  clip " + std::string(what);
            return joined(lines);
        }
    }
    throw std::runtime_error(formatted("the track {} has no clip", track));
}

std::string with_track(std::string_view song, std::string_view track, std::string_view file) {
    const auto plays = file.empty() ? std::string() : formatted("  file {}\n", file);
    // Adds no newline before the track, so the song has to end in one.
    return formatted("{}track {}\n{}  clip {}\n", song, track, plays, track);
}

std::string meaning_of(std::string_view song) {
    std::string meaning;
    for (const auto& line : lines_of(song)) {
        if (const auto text = trim(line, " \t\r"); !text.empty()) meaning += std::string(text) + "\n";
    }
    return meaning;
}

}  // namespace tessolar::test::simulation
