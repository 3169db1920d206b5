/*
 * Compares three copies of a set (base, mine and theirs) plug-in by plug-in, to find what my copy
 * would lose if it replaced theirs. `plugin_in` reads a `plugin` line into its parts, and
 * `data_on` looks such a line up on a track. `loss_of` judges one plug-in of theirs from these
 * lookups. `carry` acts on that judgement, either writing their line into its own copy of my set
 * or reporting the loss. `restore_lost_data` is a separate pass that fills in missing data from
 * one other set.
 */
#include "sandbox/engine/plugins.h"

#include <algorithm>
#include <cstddef>

namespace tessolar::sandbox::engine {
namespace {

template <class Lines>
auto find_line(Lines& lines, const Plugin& wanted) {
    // Format and name together identify a plug-in. The data is left out of the comparison, so a
    // line is found even when its data differs or is missing.
    return std::ranges::find_if(lines, [&](const Line& line) {
        const auto plugin = plugin_in(line);
        return plugin && plugin->format == wanted.format && plugin->name == wanted.name;
    });
}

/// The plug-in's data on that track. None when the track or the plug-in is not there.
std::optional<std::string> data_on(const Block* track, const Plugin& plugin) {
    // Callers tell three results apart: no value means no such plug-in, an empty string means a
    // plug-in without data, and anything else is the data.
    if (track == nullptr) return std::nullopt;
    const auto line = find_line(track->lines, plugin);
    if (line == track->lines.end()) return std::nullopt;
    return plugin_in(*line).value_or(Plugin{}).data;
}

// `position` is the line's index in their track, so it is a wish here and not an index into mine.
void put_plugin(Block& track, const Plugin& plugin, const Line& line, std::size_t position) {
    if (const auto old = find_line(track.lines, plugin); old != track.lines.end()) {
        *old = line;
    } else {
        // The heading need not be the first line, as blank lines may stand before it. With the
        // heading at index 1 in a track of 4 lines, position 0 becomes 2 and position 9 becomes 4.
        const auto heading = std::ranges::find(track.lines, track.kind, &Line::keyword) - track.lines.begin();
        const auto at = std::min(std::max(static_cast<std::ptrdiff_t>(position), heading + 1), std::ssize(track.lines));
        track.lines.insert(track.lines.begin() + at, line);
    }
}

/// What my track lacks of their plug-in without my having chosen so; empty for nothing.
std::string_view loss_of(const Plugin& theirs, const Block* base_track, const Block* my_track, bool blind) {
    if (my_track == nullptr) return base_track == nullptr ? "track" : "";
    const auto base = data_on(base_track, theirs);
    const auto mine = data_on(my_track, theirs);
    // A plug-in that the base has and mine lacks counts as removed by me, unless my set is blind
    // to it.
    if (!mine) return blind || !base ? "device" : "";
    if (theirs.data.empty() || mine == theirs.data) return "";
    // With base "a", mine "a" and theirs "b", only they changed the data, so theirs is taken. With
    // mine "b" and theirs "a" the change is mine and stays. With "a", "b" and "c" both changed it,
    // which is a conflict.
    if (blind || mine->empty() || mine == base) return "data";
    return base == theirs.data ? "" : "conflict";
}

}  // namespace

// `plugin VST3 Big Synth = abc=` gives format "VST3", name "Big Synth" and data "abc=", because
// the first equals sign splits the line. Without one, the data is empty.
std::optional<Plugin> plugin_in(const Line& line) {
    if (line.keyword() != "plugin") return std::nullopt;
    const auto rest = line.rest();
    const auto equals = std::min(rest.find('='), rest.size());
    // A `Line` of its own lets `keyword` and `rest` split the format from the name.
    const Line identity{std::string(rest.substr(0, equals))};
    return Plugin{.format = std::string(identity.keyword()),
                  .name = std::string(identity.rest()),
                  .data = std::string(trimmed(rest.substr(std::min(equals + 1, rest.size()))))};
}

void restore_lost_data(Set& set, const Set& source) {
    for (auto& block : set.blocks) {
        for (auto& line : block.lines) {
            const auto plugin = plugin_in(line);
            if (!plugin || !plugin->data.empty()) continue;
            // A missing track, a missing plug-in and empty data in `source` all end up as "",
            // which leaves the line alone.
            const auto data = data_on(source.find(block.id()), *plugin).value_or("");
            if (!data.empty()) line.set_rest(plugin->format + ' ' + plugin->name + " = " + data);
        }
    }
}

Carry carry(const Set& base, Set mine, const Set& theirs, const BlindSpots& blind_spots) {
    Carry result{.set = std::move(mine)};
    for (const auto& track : theirs.blocks) {
        // Points into `result.set.blocks`. It stays valid through the inner loop because
        // `put_plugin` changes a block's lines and never the list of blocks.
        auto* my_track = result.set.find(track.id());
        for (std::size_t position = 0; position < track.lines.size(); ++position) {
            const auto plugin = plugin_in(track.lines[position]);
            if (!plugin) continue;
            const bool blind = blind_spots.absent_plugins.contains(plugin->name) ||
                               blind_spots.stale_plugins.contains({track.name, plugin->name});
            const auto what = loss_of(*plugin, base.find(track.id()), my_track, blind);
            const Loss loss{track.name, plugin->format, plugin->name, std::string(what)};
            if (what == "data" || what == "device") {
                // `loss_of` gives "data" or "device" only after it has found `my_track` to be
                // non-null.
                put_plugin(*my_track, *plugin, track.lines[position], position);
                result.carried.push_back(loss);
            } else if (!what.empty()) {
                result.lost.push_back(loss);
            }
        }
    }
    return result;
}

}  // namespace tessolar::sandbox::engine
