#pragma once

// From which version a session starts: the one that the room works on or, for the first to come, the newest.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "collab/collab.h"
#include "collab/project/list.h"
#include "engine/answers.h"
#include "live/records/work.h"
#include "live/session/fingerprint.h"
#include "service/answers.h"

namespace tessolar::live {

/// The user's answer to an earlier `NeedsSwitch`.
struct JoinChoice {
    bool switch_set = false;  ///< Take the version in place of the own set.
    bool keep = false;        ///< Make the own set the version, if nobody has begun in the room.
};

/// What a join has found out so far. Settling the start keeps it up to date.
struct Joining {
    collab::Collab& collab;
    service::ApiClient& client;
    std::string project_id;
    collab::Project project;
    service::RelayPass pass;
    RoomInfo room;
    Path set;
    SetPrint print;
};

struct Start {
    std::string version_id;
    std::optional<std::int64_t> switched;  ///< The version's number, when the project was switched to it.
    std::optional<std::string> copy;       ///< The file name under which the own set was kept then.
};

/// The set is not the version, and the user has to decide.
struct NeedsSwitch {
    std::int64_t number = 0;
    std::vector<engine::Lost> lost;  ///< The plug-in data that a switch would drop.
    bool can_keep = false;
    bool copies = false;  ///< A switch keeps the own set beside the new one.
};

using StartOrQuestion = std::variant<Start, NeedsSwitch>;

/// Makes the set and the starting version the same, by saving the one or switching to the other.
Result<StartOrQuestion> settle_start(Joining& joining, JoinChoice choice);

}  // namespace tessolar::live
