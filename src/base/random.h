#pragma once

#include <cstddef>
#include <string>

namespace tessolar {

/// Bytes that are fit for secrets. Throws when the system has none to give.
std::string random_bytes(std::size_t count);

/// 32 lower-case hexadecimal digits.
std::string random_id();

}  // namespace tessolar
