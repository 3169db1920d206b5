#include "os/pipe.h"

#include <array>

namespace tessolar::os {

Result<std::size_t, Error> PipeReader::read(std::span<char> buffer) {
    if (unread_.empty()) return handle_ ? handle_.read(buffer) : std::size_t{0};
    const auto count = unread_.copy(buffer.data(), buffer.size());
    unread_.erase(0, count);
    return count;
}

Result<std::optional<std::string>, Error> PipeReader::read_line() {
    auto end = unread_.find('\n');
    while (end == std::string::npos) {
        const auto searched = unread_.size();
        TRY_ASSIGN(const bool more, fill());
        if (!more && unread_.empty()) return std::nullopt;
        if (!more) return std::exchange(unread_, {});
        end = unread_.find('\n', searched);
    }
    // The line takes the buffer itself, which a long answer has grown large, and only what follows it is copied.
    auto rest = unread_.substr(end + 1);
    unread_.resize(end);
    return std::exchange(unread_, std::move(rest));
}

Result<std::string, Error> PipeReader::read_to_end() {
    while (true) {
        TRY_ASSIGN(const bool more, fill());
        if (!more) return std::exchange(unread_, {});
    }
}

Result<bool, Error> PipeReader::fill() {
    if (!handle_) return false;
    std::array<char, std::size_t{32} * 1024> buffer;
    TRY_ASSIGN(const auto count, handle_.read(buffer));
    unread_.append(buffer.data(), count);
    return count > 0;
}

}  // namespace tessolar::os
