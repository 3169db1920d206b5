#pragma once

// The relay carries live work between the scripts. We only get the pass for it, and ask it who is in the room.

#include <cstdint>
#include <string>

#include "base/result.h"
#include "http/request.h"
#include "live/live.h"
#include "live/records/work.h"
#include "service/answers.h"

namespace tessolar::live {

/// `options` are those of the service's requests. The pass is a secret, so a relay that is neither https nor on this
/// computer is refused.
Result<RoomInfo> get_room_info(const service::RelayPass& pass, http::Options options);

/// Hands the script a fresh pass every twelve minutes, for as long as the session of that generation lasts.
void start_relay_pass_renewal(Live& live, std::string project_id, std::uint64_t generation);

}  // namespace tessolar::live
