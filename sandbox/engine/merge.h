#pragma once

#include <map>
#include <string>
#include <vector>

#include "sandbox/engine/set.h"

namespace tessolar::sandbox::engine {

struct Change {
    std::string id;
    std::string title;
    std::string verb;  ///< "added", "changed" or "removed".
};

std::vector<Change> diff(Set before, Set after);

/// A block that both sides changed differently.
struct Conflict {
    Change mine;
    Change theirs;
};

struct Merge {
    Set set;                          ///< Not to be used while there are conflicts.
    std::vector<Change> taken;        ///< Their changes that are in it.
    std::vector<Conflict> conflicts;  ///< Those that `choices` does not answer.
};

/// `choices` maps the id of a conflict to "mine" or "theirs".
Merge merge(Set base, Set mine, Set theirs, const std::map<std::string, std::string>& choices);

}  // namespace tessolar::sandbox::engine
