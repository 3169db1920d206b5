#pragma once

#include <cstddef>
#include <string>

namespace tessolar::os {

/// Bytes that are fit for secrets, from the system's own generator. Throws when the system has none to give.
std::string random_bytes(std::size_t count);

/// 32 lower-case hexadecimal digits.
std::string random_id();

}  // namespace tessolar::os
