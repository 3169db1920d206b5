#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/engine/set.h"

namespace tessolar::sandbox::engine {

struct Plugin {
    std::string format;
    std::string name;
    std::string data;  ///< Empty when a computer without the plug-in saved the set.
};

/// None unless it is a `plugin` line.
std::optional<Plugin> plugin_in(const Line& line);

/// Gives each plug-in without data the data that it has in `source`.
void restore_lost_data(Set& set, const Set& source);

/// Something of a plug-in in their set that mine does not have.
struct Loss {
    std::string track;
    std::string format;
    std::string device;
    std::string what;  ///< "data" and "device" can be carried; "track" and "conflict" cannot.
};

/// Where my set cannot be trusted to show what I meant.
struct BlindSpots {
    std::set<std::string> absent_plugins;
    std::set<std::pair<std::string, std::string>> stale_plugins;  ///< Track and plug-in.
};

struct Carry {
    Set set;  ///< Mine, with what was carried.
    std::vector<Loss> carried;
    std::vector<Loss> lost;
};

/// Finds what would be lost if my set replaced theirs, and takes over what it can.
Carry carry(const Set& base, Set mine, const Set& theirs, const BlindSpots& blind_spots);

}  // namespace tessolar::sandbox::engine
