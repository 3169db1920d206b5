/*
 * Draws bytes from OpenSSL's generator, and writes sixteen of them as an id.
 */
#include "base/random.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "base/encoding.h"

namespace tessolar {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    // `RAND_bytes` answers 1 for success; throwing otherwise keeps the zero-filled buffer from
    // passing for random.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system gave no random bytes");
    }
    return bytes;
}

std::string random_id() {
    return to_lower_hex(random_bytes(16));
}

}  // namespace tessolar
