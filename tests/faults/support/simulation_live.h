#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/path.h"
#include "collab/support/computer.h"

namespace tessolar::test::simulation {

/// A save that Live reported, as the link hands it to the save hook.
struct LiveReport {
    Path set;
    std::optional<std::string> written_over;
};

/// A set that Live saved, and where.
struct LiveSave {
    Path set;
    std::string bytes;
};

/// A player's Live, which outlives restarts of the computer: the set that it has open and what it holds of it, which
/// it writes back whenever it saves, and the reports of its saves that wait for the save hook.
struct Live {
    Path document;
    std::string holds;
    /// The sets that it saved during the flow under way.
    std::vector<LiveSave> saved_during;
    std::vector<LiveReport> reports;

    /// Writes what Live holds over its document, and reports it as the link would: not at all while the file is
    /// still our own write, and as written over when Live had not loaded that write.
    void save(Computer& computer, std::string bytes);
    /// Live has loaded the set, and its script says hello for it.
    void load(Computer& computer, const Path& set);
    /// The script says hello for the set that Live holds, as it does after every load and whenever it connects.
    void say_hello(Computer& computer) const;
    /// Hands the reports to the save hook, once the flow has let go of the project as the hook waits for it to.
    void deliver(Computer& computer);
};

}  // namespace tessolar::test::simulation
