#pragma once

#include <string>

#include "json/value.h"
#include "live/live.h"

namespace tessolar::live {

/// Acts on the sounds that the script lists: after a join, offers this computer's earlier sounds again, and places
/// other people's new offers where they are wanted. For the link's thread: the work runs on another.
void follow_shared_sounds(Live& live, const std::string& project_id, const json::Array& entries);

}  // namespace tessolar::live
