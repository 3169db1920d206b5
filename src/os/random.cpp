/*
 * Spells 16 bytes from `random_bytes` as hexadecimal, two digits for each.
 */
#include "os/random.h"

#include "base/encoding.h"

namespace tessolar::os {

std::string random_id() {
    return to_lower_hex(random_bytes(16));
}

}  // namespace tessolar::os
