#include "os/random.h"

#include "os/windows/win32.h"

// This needs what the header above declares.
#include <bcrypt.h>

#include <stdexcept>

namespace tessolar::os {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    const auto status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("the system gave no random bytes");
    return bytes;
}

}  // namespace tessolar::os
