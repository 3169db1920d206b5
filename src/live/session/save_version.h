#pragma once

// What was done in live work becomes a version without anybody asking for it.

#include <string>
#include <string_view>

#include "collab/records.h"
#include "live/live.h"
#include "service/project_status.h"

namespace tessolar::live {

inline constexpr std::string_view automatic_version_note = "Live work, saved automatically";

/// Whether this copy may add to main without a review.
[[nodiscard]] bool may_share_directly(const service::ProjectStatus& status, const collab::State& state);

/// Live work that is over, between two time texts.
struct EndedWork {
    std::string project_id;
    std::string since;
    std::string ended;
};

/// Gives Live time for a last save, then shares the set, unless the user has joined again meanwhile. Takes up to
/// minutes, so it needs a thread of its own. Failures are only logged: the save stays as a draft.
void save_live_work_version(Live& live, const EndedWork& work);

}  // namespace tessolar::live
