#pragma once

#include <string>
#include <vector>

namespace tessolar::os {

/// The file name of every running process's program. Empty when the system does not tell.
std::vector<std::string> running_programs();

}  // namespace tessolar::os
