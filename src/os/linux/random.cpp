#include "os/random.h"

#include <sys/random.h>

#include <cerrno>
#include <span>
#include <stdexcept>

namespace tessolar::os {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    // Only a signal cuts a request short, and only one for more than 256 bytes.
    for (std::span<char> rest(bytes); !rest.empty();) {
        const auto given = getrandom(rest.data(), rest.size(), 0);
        if (given == -1 && errno == EINTR) continue;
        if (given <= 0) throw std::runtime_error("the system gave no random bytes");
        rest = rest.subspan(static_cast<std::size_t>(given));
    }
    return bytes;
}

}  // namespace tessolar::os
