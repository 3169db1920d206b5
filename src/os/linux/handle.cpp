#include "os/handle.h"

#include <unistd.h>

#include "os/linux/posix.h"

namespace tessolar::os {

Result<std::size_t, Error> Handle::read(std::span<char> buffer) const {
    const auto count = uninterrupted([&] { return ::read(descriptor(*this), buffer.data(), buffer.size()); });
    TRY(checked(count));
    return static_cast<std::size_t>(count);
}

Result<void, Error> Handle::write(std::string_view bytes) const {
    while (!bytes.empty()) {
        const auto count = uninterrupted([&] { return ::write(descriptor(*this), bytes.data(), bytes.size()); });
        TRY(checked(count));
        if (count == 0) return std::unexpected(error_from_code(EIO));
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

Result<void, Error> Handle::close() {
    if (native_ == none) return {};
    // Never repeated: Linux frees the descriptor whatever it answers, and another thread may already have the number.
    return checked(::close(static_cast<int>(std::exchange(native_, none))));
}

}  // namespace tessolar::os
